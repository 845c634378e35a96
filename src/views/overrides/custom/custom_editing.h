#pragma once
// The editing copy of one opening of a custom-mode sheet. The sheet works in a
// nested state scope in which the editing slot (proxyGroupProvider or
// ruleProvider) holds the copy; the forms and member editors replace it, and
// the stored lists are touched only by the save (or the group's delete).
// Dropping the object drops the copy: cancelling can never write.
#include "views/overrides/custom/custom_mode_rules.h"

#include "providers/derived_state.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace quorvel::overrides {

namespace st = quorvel::state;

/// One sheet's nested scope around an editing slot, with the value it opened
/// with, against which "unsaved changes" are judged.
template <typename N>
class EditingCopy
{
public:
    using T = typename N::State;

    EditingCopy(st::Container &parent, const st::NotifierProvider<N> &slot, qint64 profileId, T start)
        : m_slot(slot),
          m_profileId(profileId),
          m_scope(std::make_unique<st::Container>(parent, std::vector<st::Override>{slot.overrideWithValue(start)})),
          m_origin(std::move(start))
    {
        // The slot disposes itself when nothing listens; the sheet's copy must
        // live as long as the sheet.
        m_keep = m_scope->listen<T>(m_slot, [](const auto &, const auto &) {});
    }
    virtual ~EditingCopy() = default;
    EditingCopy(const EditingCopy &) = delete;
    EditingCopy &operator=(const EditingCopy &) = delete;

    [[nodiscard]] st::Container &scope() { return *m_scope; }
    [[nodiscard]] qint64 profileId() const { return m_profileId; }
    [[nodiscard]] const T &origin() const { return m_origin; }
    [[nodiscard]] T current() const { return m_scope->read(m_slot); }
    /// Whether leaving should ask to save: the copy differs from the start by value.
    [[nodiscard]] bool changed() const { return !(current() == m_origin); }
    /// Replaces the copy with fn(copy); an equal result notifies nobody.
    void update(const std::function<T(const T &)> &fn) { m_scope->notifier(m_slot)->update(fn); }

private:
    const st::NotifierProvider<N> &m_slot;
    qint64 m_profileId;
    std::unique_ptr<st::Container> m_scope;
    T m_origin;
    st::Subscription m_keep;
};

/// The proxy-group sheet's copy and its save and delete routines.
class GroupEditing : public EditingCopy<providers::ProxyGroupProvider>
{
public:
    GroupEditing(st::Container &parent, qint64 profileId, models::ProxyGroup start)
        : EditingCopy(parent, providers::proxyGroupProvider, profileId, std::move(start))
    {
    }
    /// The save routine: an empty name or a name another group of the profile
    /// has is refused with its message key and nothing is written; otherwise a
    /// new group gets a snowflake id and goes to the store, which also renames
    /// the old name's references (whole names only). Not awaited.
    MessageKey save();
    /// Deletes the stored group by the name it had when the sheet opened,
    /// whatever the name field holds now.
    void deleteStored();
};

/// The rule sheet's copy and its save routine.
class RuleEditing : public EditingCopy<providers::RuleProvider>
{
public:
    RuleEditing(st::Container &parent, qint64 profileId, models::Rule start)
        : EditingCopy(parent, providers::ruleProvider, profileId, std::move(start))
    {
    }
    /// The checks of checkRuleSave; then a new rule gets a snowflake id and
    /// goes to the profile's custom rules (at the top). Not awaited.
    MessageKey save();
};

/// The custom content's quick fill, after the user has confirmed it: once the
/// profile's configuration has been read, its proxy groups and its rules
/// replace both kinds of the profile's custom data in one batch, whichever
/// side was empty. Yields whether the batch was stored; nothing is written
/// when the configuration cannot be read, and a failed batch changes nothing.
QCoro::Task<bool> quickFill(st::Container &container, qint64 profileId);

} // namespace quorvel::overrides
