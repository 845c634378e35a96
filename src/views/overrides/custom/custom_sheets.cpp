#include "views/overrides/custom/custom_sheets.h"

#include "l10n/app_localizations.h"
#include "providers/qml/provider_scope.h"

#include <QPointer>

namespace quorvel::overrides {

namespace {

void putText(QVariantMap &map, const char *key, const std::optional<QString> &value)
{
    if (value)
        map.insert(QLatin1String(key), *value);
}
void putBool(QVariantMap &map, const char *key, const std::optional<bool> &value)
{
    if (value)
        map.insert(QLatin1String(key), *value);
}
void putNumber(QVariantMap &map, const char *key, const std::optional<qint64> &value)
{
    if (value)
        map.insert(QLatin1String(key), QString::number(*value));
}

using GroupText = std::optional<QString> models::ProxyGroup::*;
using GroupSwitch = std::optional<bool> models::ProxyGroup::*;
using RuleText = std::optional<QString> models::Rule::*;

// The fields a form may set, by name; any other name is ignored.
GroupText groupTextField(const QString &field)
{
    static const std::pair<const char *, GroupText> fields[] = {
        {"icon", &models::ProxyGroup::icon},
        {"filter", &models::ProxyGroup::filter},
        {"excludeFilter", &models::ProxyGroup::excludeFilter},
        {"excludeType", &models::ProxyGroup::excludeType},
        {"expectedStatus", &models::ProxyGroup::expectedStatus},
        {"url", &models::ProxyGroup::url},
    };
    for (const auto &[name, member] : fields) {
        if (field == QLatin1String(name))
            return member;
    }
    return nullptr;
}

GroupSwitch groupSwitch(const QString &field)
{
    static const std::pair<const char *, GroupSwitch> fields[] = {
        {"hidden", &models::ProxyGroup::hidden},
        {"disableUDP", &models::ProxyGroup::disableUDP},
        {"lazy", &models::ProxyGroup::lazy},
        {"includeAllProxies", &models::ProxyGroup::includeAllProxies},
        {"includeAllProviders", &models::ProxyGroup::includeAllProviders},
    };
    for (const auto &[name, member] : fields) {
        if (field == QLatin1String(name))
            return member;
    }
    return nullptr;
}

RuleText ruleTextField(const QString &field)
{
    static const std::pair<const char *, RuleText> fields[] = {
        {"content", &models::Rule::content},
        {"ruleTarget", &models::Rule::ruleTarget},
        {"ruleProvider", &models::Rule::ruleProvider},
        {"subRule", &models::Rule::subRule},
    };
    for (const auto &[name, member] : fields) {
        if (field == QLatin1String(name))
            return member;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

void SheetBase::setProfileId(const QString &id)
{
    if (id == m_profileId)
        return;
    m_profileId = id;
    emit profileIdChanged();
}

void SheetBase::componentComplete()
{
    if (!m_container)
        m_container = providers::qml::ProviderScope::containerFor(this, nullptr);
}

std::optional<qint64> SheetBase::profile() const
{
    bool ok = false;
    const qint64 id = m_profileId.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString SheetBase::messageText(const QString &key)
{
    return l10n::AppLocalizations::lookup(key);
}

// ---------------------------------------------------------------------------

GroupSheet::~GroupSheet() = default;

QVariantMap GroupSheet::group() const
{
    QVariantMap map;
    if (!m_editing)
        return map;
    const auto g = m_editing->current();
    map.insert(QStringLiteral("id"), QString::number(g.id));
    map.insert(QStringLiteral("name"), g.name);
    map.insert(QStringLiteral("type"), int(models::enumIndex(g.type)));
    map.insert(QStringLiteral("typeName"), models::enumNameQ(g.type));
    map.insert(QStringLiteral("proxies"), g.proxies.value_or(QStringList{}));
    map.insert(QStringLiteral("use"), g.use.value_or(QStringList{}));
    putText(map, "icon", g.icon);
    putText(map, "filter", g.filter);
    putText(map, "excludeFilter", g.excludeFilter);
    putText(map, "excludeType", g.excludeType);
    putText(map, "expectedStatus", g.expectedStatus);
    putText(map, "url", g.url);
    putNumber(map, "interval", g.interval);
    putNumber(map, "maxFailedTimes", g.maxFailedTimes);
    putBool(map, "hidden", g.hidden);
    putBool(map, "disableUDP", g.disableUDP);
    putBool(map, "lazy", g.lazy);
    putBool(map, "includeAllProxies", g.includeAllProxies);
    putBool(map, "includeAllProviders", g.includeAllProviders);
    return map;
}

void GroupSheet::openNew()
{
    const auto id = profile();
    if (!m_container || !id)
        return;
    m_editing = std::make_unique<GroupEditing>(*m_container, *id, models::ProxyGroup{});
    emit openedChanged();
    emit editedChanged();
}

bool GroupSheet::openStored(const QString &groupId)
{
    const auto id = profile();
    if (!m_container || !id)
        return false;
    for (const auto &g : m_container->notifier(providers::proxyGroupsProvider(*id))->value()) {
        if (QString::number(g.id) == groupId) {
            m_editing = std::make_unique<GroupEditing>(*m_container, *id, g);
            emit openedChanged();
            emit editedChanged();
            return true;
        }
    }
    return false;
}

void GroupSheet::edit(const std::function<models::ProxyGroup(models::ProxyGroup)> &fn)
{
    if (!m_editing)
        return;
    const auto before = m_editing->current();
    m_editing->update([&](const models::ProxyGroup &g) { return fn(g); });
    if (!(m_editing->current() == before))
        emit editedChanged();
}

void GroupSheet::setText(const QString &field, const QString &text)
{
    if (field == QLatin1String("name")) {
        edit([&](auto g) { g.name = text; return g; });
        return;
    }
    if (const auto member = groupTextField(field))
        edit([&](auto g) { g.*member = text; return g; });
}

void GroupSheet::setNumber(const QString &field, const QString &text)
{
    const auto value = numberFieldValue(text);
    if (field == QLatin1String("interval"))
        edit([&](auto g) { g.interval = value; return g; });
    else if (field == QLatin1String("maxFailedTimes"))
        edit([&](auto g) { g.maxFailedTimes = value; return g; });
}

void GroupSheet::toggle(const QString &field)
{
    if (const auto member = groupSwitch(field))
        edit([&](auto g) { g.*member = !(g.*member).value_or(false); return g; });
}

void GroupSheet::setType(int index)
{
    const auto values = models::enumValues<models::GroupType>();
    if (index < 0 || std::size_t(index) >= values.size())
        return;
    edit([&](auto g) { g.type = values[std::size_t(index)]; return g; });
}

void GroupSheet::setMembers(const QString &field, const QStringList &names)
{
    if (field == QLatin1String("proxies"))
        edit([&](auto g) { g.proxies = names; return g; });
    else if (field == QLatin1String("use"))
        edit([&](auto g) { g.use = names; return g; });
}

QStringList GroupSheet::members(const QString &field) const
{
    if (!m_editing)
        return {};
    const auto g = m_editing->current();
    if (field == QLatin1String("proxies"))
        return g.proxies.value_or(QStringList{});
    if (field == QLatin1String("use"))
        return g.use.value_or(QStringList{});
    return {};
}

void GroupSheet::removeMembers(const QString &field, const QStringList &names)
{
    setMembersOf(field, withoutNames(members(field), QSet<QString>(names.begin(), names.end())));
}

void GroupSheet::appendMembers(const QString &field, const QStringList &names)
{
    setMembersOf(field, withPicks(members(field), names));
}

void GroupSheet::moveMember(const QString &field, int oldIndex, int newIndex)
{
    setMembersOf(field, reorderedNames(members(field), oldIndex, newIndex));
}

models::ClashConfig GroupSheet::config() const
{
    const auto id = profile();
    if (!m_container || !id)
        return {};
    const auto value = m_container->read(providers::clashConfigProvider(*id));
    return value.value() ? *value.value() : models::ClashConfig{};
}

QVariantList GroupSheet::proxyCandidates() const
{
    const auto id = profile();
    if (!m_container || !id || !m_editing)
        return {};
    const auto date = m_container->read(providers::customOverwriteDateProvider(*id));
    const auto found = overrides::proxyCandidates(date, members(QStringLiteral("proxies")), m_editing->current().name);
    QVariantList out;
    const auto add = [&out](const char *section, const QList<Candidate> &list) {
        for (const auto &c : list)
            out.append(QVariantMap{{QStringLiteral("section"), QString::fromLatin1(section)},
                                   {QStringLiteral("name"), c.name},
                                   {QStringLiteral("subtitle"), c.subtitle}});
    };
    add("targets", found.targets);
    add("groups", found.groups);
    add("proxies", found.proxies);
    return out;
}

QStringList GroupSheet::providerCandidates() const
{
    return overrides::providerCandidates(config().proxyProviders, members(QStringLiteral("use")));
}

QString GroupSheet::memberSubtitle(const QString &name) const
{
    return overrides::memberSubtitle(name, config().proxyTypeMap).value_or(QString());
}

QString GroupSheet::save()
{
    if (!m_editing)
        return {};
    const auto refused = m_editing->save();
    return refused ? messageText(*refused) : QString();
}

void GroupSheet::deleteStored()
{
    if (m_editing && m_editing->origin().id != -1)
        m_editing->deleteStored();
}

void GroupSheet::close()
{
    if (!m_editing)
        return;
    m_editing.reset();
    emit openedChanged();
    emit editedChanged();
}

// ---------------------------------------------------------------------------

RuleSheet::~RuleSheet() = default;

QVariantMap RuleSheet::rule() const
{
    QVariantMap map;
    if (!m_editing)
        return map;
    const auto r = m_editing->current();
    map.insert(QStringLiteral("id"), QString::number(r.id));
    map.insert(QStringLiteral("ruleAction"), int(models::enumIndex(r.ruleAction)));
    map.insert(QStringLiteral("typeName"), models::enumNameQ(r.ruleAction));
    putText(map, "content", r.content);
    putText(map, "ruleTarget", r.ruleTarget);
    putText(map, "ruleProvider", r.ruleProvider);
    putText(map, "subRule", r.subRule);
    map.insert(QStringLiteral("noResolve"), r.noResolve);
    map.insert(QStringLiteral("src"), r.src);
    return map;
}

void RuleSheet::openNew()
{
    const auto id = profile();
    if (!m_container || !id)
        return;
    m_editing = std::make_unique<RuleEditing>(*m_container, *id, models::Rule::init());
    emit openedChanged();
    emit editedChanged();
}

bool RuleSheet::openStored(const QString &ruleId)
{
    const auto id = profile();
    if (!m_container || !id)
        return false;
    for (const auto &r : m_container->notifier(providers::profileCustomRulesProvider(*id))->value()) {
        if (QString::number(r.id) == ruleId) {
            m_editing = std::make_unique<RuleEditing>(*m_container, *id, r);
            emit openedChanged();
            emit editedChanged();
            return true;
        }
    }
    return false;
}

void RuleSheet::edit(const std::function<models::Rule(models::Rule)> &fn)
{
    if (!m_editing)
        return;
    const auto before = m_editing->current();
    m_editing->update([&](const models::Rule &r) { return fn(r); });
    if (!(m_editing->current() == before))
        emit editedChanged();
}

void RuleSheet::setType(int index)
{
    const auto values = models::enumValues<models::RuleAction>();
    if (index < 0 || std::size_t(index) >= values.size())
        return;
    edit([&](auto r) { r.ruleAction = values[std::size_t(index)]; return r; });
}

void RuleSheet::setText(const QString &field, const QString &text)
{
    if (const auto member = ruleTextField(field))
        edit([&](auto r) { r.*member = text; return r; });
}

void RuleSheet::setFlag(const QString &field, bool on)
{
    if (field == QLatin1String("noResolve"))
        edit([&](auto r) { r.noResolve = on; return r; });
    else if (field == QLatin1String("src"))
        edit([&](auto r) { r.src = on; return r; });
}

QString RuleSheet::save()
{
    if (!m_editing)
        return {};
    const auto refused = m_editing->save();
    return refused ? messageText(*refused) : QString();
}

void RuleSheet::close()
{
    if (!m_editing)
        return;
    m_editing.reset();
    emit openedChanged();
    emit editedChanged();
}

// ---------------------------------------------------------------------------

void QuickFill::componentComplete()
{
    if (!m_container)
        m_container = providers::qml::ProviderScope::containerFor(this, nullptr);
}

void QuickFill::run()
{
    bool ok = false;
    const qint64 id = m_profileId.toLongLong(&ok);
    if (!m_container || !ok || m_running)
        return;
    m_running = true;
    emit runningChanged();
    fill(id);
}

QCoro::Task<> QuickFill::fill(qint64 profileId)
{
    QPointer<QuickFill> self(this);
    const bool written = co_await quickFill(*m_container, profileId);
    // The content may have gone while the configuration or the batch was on its way.
    if (!self)
        co_return;
    m_running = false;
    emit runningChanged();
    emit finished(written);
}

// ---------------------------------------------------------------------------

void IconRecordList::componentComplete()
{
    if (!m_container)
        m_container = providers::qml::ProviderScope::containerFor(this, nullptr);
}

void IconRecordList::show(QStringList urls)
{
    if (urls == m_urls)
        return;
    m_urls = std::move(urls);
    emit urlsChanged();
}

void IconRecordList::search(const QString &text)
{
    const auto generation = ++m_generation;
    show({});
    if (!m_container)
        return;
    // The text reaches the store as it was typed; the store binds it as a parameter.
    m_container->read(providers::dataStoreProvider)
        ->queryIconRecords(text)
        .then(this,
              [this, generation](QFuture<QStringList> done) {
                  QStringList urls;
                  try {
                      urls = done.result();
                  } catch (const std::exception &) {
                      // A failed read shows no records, as an empty answer does.
                  }
                  if (generation == m_generation)
                      show(std::move(urls));
              });
}

} // namespace quorvel::overrides

#include "moc_custom_sheets.cpp"
