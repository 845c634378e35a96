#pragma once
// What the custom-mode sheets bind to: one object per sheet that opens an
// editing copy (a nested state scope) for a stored or a new record, changes
// its fields, and saves or drops it. QML never touches the stored lists.
#include "views/overrides/custom/custom_editing.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel::overrides {

/// Shared by both sheets: the profile and the container around the object.
class SheetBase : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged)
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged)

public:
    using QObject::QObject;
    [[nodiscard]] QString profileId() const { return m_profileId; }
    void setProfileId(const QString &id);
    [[nodiscard]] virtual bool opened() const = 0;
    void classBegin() override {}
    void componentComplete() override;
    /// For tests: the container the sheet opens its scope in.
    void attach(state::Container *container) { m_container = container; }

signals:
    void profileIdChanged();
    void openedChanged();
    void editedChanged();

protected:
    [[nodiscard]] std::optional<qint64> profile() const;
    /// The message text of a refusal key, in the current locale.
    [[nodiscard]] static QString messageText(const QString &key);

    QString m_profileId;
    state::Container *m_container = nullptr;
};

/// The proxy-group sheet (form, member editors, icon editor) over one copy.
class GroupSheet : public SheetBase
{
    Q_OBJECT
    QML_ELEMENT
    /// The copy's fields the form shows; absent ones are missing from the map.
    Q_PROPERTY(QVariantMap group READ group NOTIFY editedChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY openedChanged)
    Q_PROPERTY(bool changed READ changed NOTIFY editedChanged)

public:
    using SheetBase::SheetBase;
    ~GroupSheet() override;
    [[nodiscard]] bool opened() const override { return m_editing != nullptr; }
    [[nodiscard]] QVariantMap group() const;
    [[nodiscard]] bool isNew() const { return m_editing && m_editing->origin().id == -1; }
    [[nodiscard]] bool changed() const { return m_editing && m_editing->changed(); }
    [[nodiscard]] GroupEditing *editing() const { return m_editing.get(); }

    /// Opens a copy of the new-group value.
    Q_INVOKABLE void openNew();
    /// Opens a copy of the stored group with this id; false when there is none.
    Q_INVOKABLE bool openStored(const QString &id);
    /// name, icon, filter, excludeFilter, excludeType, expectedStatus, url: the text as typed.
    Q_INVOKABLE void setText(const QString &field, const QString &text);
    /// interval, maxFailedTimes: digits only; anything else makes the field absent.
    Q_INVOKABLE void setNumber(const QString &field, const QString &text);
    /// hidden, disableUDP, lazy, includeAllProxies, includeAllProviders: the
    /// opposite of what is shown (absent shows as off).
    Q_INVOKABLE void toggle(const QString &field);
    /// The type by its index in groupTypeNames().
    Q_INVOKABLE void setType(int index);
    /// The member lists: "proxies" or "use".
    Q_INVOKABLE void setMembers(const QString &field, const QStringList &names);
    /// The member editors' edits of "proxies" or "use".
    Q_INVOKABLE void removeMembers(const QString &field, const QStringList &names);
    Q_INVOKABLE void appendMembers(const QString &field, const QStringList &names);
    Q_INVOKABLE void moveMember(const QString &field, int oldIndex, int newIndex);
    /// The add page's candidates: maps of section ("targets", "groups",
    /// "proxies"), name and subtitle; never a member, never the typed name.
    Q_INVOKABLE QVariantList proxyCandidates() const;
    /// The configuration's proxy providers the group does not use yet.
    Q_INVOKABLE QStringList providerCandidates() const;
    /// A member's subtitle: its type in the configuration, or direct/reject.
    Q_INVOKABLE QString memberSubtitle(const QString &name) const;
    /// Empty when stored; otherwise the refusal's message, and the copy stays.
    Q_INVOKABLE QString save();
    Q_INVOKABLE void deleteStored();
    /// Drops the copy without writing.
    Q_INVOKABLE void close();

private:
    void edit(const std::function<models::ProxyGroup(models::ProxyGroup)> &fn);
    [[nodiscard]] QStringList members(const QString &field) const;
    void setMembersOf(const QString &field, const QStringList &names) { setMembers(field, names); }
    [[nodiscard]] models::ClashConfig config() const;
    std::unique_ptr<GroupEditing> m_editing;
};

/// The rule sheet (form and pickers) over one copy.
class RuleSheet : public SheetBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap rule READ rule NOTIFY editedChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY openedChanged)
    Q_PROPERTY(bool changed READ changed NOTIFY editedChanged)

public:
    using SheetBase::SheetBase;
    ~RuleSheet() override;
    [[nodiscard]] bool opened() const override { return m_editing != nullptr; }
    [[nodiscard]] QVariantMap rule() const;
    [[nodiscard]] bool isNew() const { return m_editing && m_editing->origin().id == -1; }
    [[nodiscard]] bool changed() const { return m_editing && m_editing->changed(); }
    [[nodiscard]] RuleEditing *editing() const { return m_editing.get(); }

    /// Opens a copy of the blank rule (DOMAIN to DIRECT).
    Q_INVOKABLE void openNew();
    Q_INVOKABLE bool openStored(const QString &id);
    /// The type by its index in declaration order; every other field stays.
    Q_INVOKABLE void setType(int index);
    /// content, ruleTarget, ruleProvider, subRule.
    Q_INVOKABLE void setText(const QString &field, const QString &text);
    /// noResolve, src.
    Q_INVOKABLE void setFlag(const QString &field, bool on);
    Q_INVOKABLE QString save();
    Q_INVOKABLE void close();

private:
    void edit(const std::function<models::Rule(models::Rule)> &fn);
    std::unique_ptr<RuleEditing> m_editing;
};

/// The custom content's quick fill, run once the user has confirmed it.
class QuickFill : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString profileId MEMBER m_profileId NOTIFY profileIdChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    using QObject::QObject;
    [[nodiscard]] bool running() const { return m_running; }
    void classBegin() override {}
    void componentComplete() override;
    /// For tests: the container the fill reads and writes through.
    void attach(state::Container *container) { m_container = container; }

    /// Starts the fill unless one is running; `finished` tells how it ended.
    Q_INVOKABLE void run();

signals:
    void profileIdChanged();
    void runningChanged();
    void finished(bool written);

private:
    QCoro::Task<> fill(qint64 profileId);

    QString m_profileId;
    state::Container *m_container = nullptr;
    bool m_running = false;
};

/// The icon editor's records: the icon texts used before whose URL contains
/// the searched text, most recently used first. Each search empties the list
/// first; only the newest search's answer is shown.
class IconRecordList : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QStringList urls READ urls NOTIFY urlsChanged)

public:
    using QObject::QObject;
    [[nodiscard]] QStringList urls() const { return m_urls; }
    void classBegin() override {}
    void componentComplete() override;
    /// For tests: the container whose store is asked.
    void attach(state::Container *container) { m_container = container; }

    Q_INVOKABLE void search(const QString &text);

signals:
    void urlsChanged();

private:
    void show(QStringList urls);

    state::Container *m_container = nullptr;
    QStringList m_urls;
    quint64 m_generation = 0;
};

} // namespace quorvel::overrides
