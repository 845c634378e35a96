#pragma once
// The override screens' objects all hold one profile (or none: the global
// lists, the scripts screen), find the state container of their QML scope
// once complete, and follow a few providers for that profile. The hold lives
// here once; each object says what it follows and what its id change announces.
#include "providers/qml/provider_scope.h"
#include "providers/state/container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel::overrides {

/// A 64-bit id as QML hands it over (ids cross as text); none for text that is not one.
[[nodiscard]] inline std::optional<qint64> idFromText(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

/// `Base` (a QObject or a keyed model) with the profile hold. Subclasses
/// declare the `profileId` property and its signal, which `profileIdSet` emits.
template <typename Base>
class ProfileScoped : public Base, public QQmlParserStatus
{
public:
    explicit ProfileScoped(QObject *parent) : Base(parent) {}

    [[nodiscard]] QString profileId() const { return m_profileId ? QString::number(*m_profileId) : QString(); }
    /// Empty text, or text that is no id, holds no profile.
    void setProfileId(const QString &id)
    {
        const auto next = idFromText(id);
        if (next == m_profileId)
            return;
        m_profileId = next;
        profileIdSet();
        if (m_complete)
            subscribe();
    }

    void classBegin() override {}
    void componentComplete() override { attach(providers::qml::ProviderScope::containerFor(this, nullptr)); }
    /// Follows this container (the QML element finds its own).
    void attach(state::Container *container)
    {
        m_complete = true;
        m_container = container;
        subscribe();
    }

protected:
    /// After the id changed and before the providers are followed again.
    virtual void profileIdSet() = 0;
    /// Drops what was followed and follows the providers for the held id.
    virtual void subscribe() = 0;

    /// Follows `provider` of type `T`, calling `onChange` on every change.
    template <typename T, typename P, typename F>
    void follow(const P &provider, F onChange)
    {
        m_subs.push_back(m_container->template listen<T>(
            provider, [onChange](const auto &, const auto &) { onChange(); }, false));
    }

    state::Container *m_container = nullptr;
    std::vector<state::Subscription> m_subs;
    std::optional<qint64> m_profileId;
    bool m_complete = false;
};

} // namespace quorvel::overrides
