#include "common/migration.h"

#include "common/app_path.h"
#include "common/common_print.h"
#include "common/file_ext.h"
#include "common/ids/snowflake.h"

#include <QDateTime>
#include "common/worker_task.h"

#include <qcoro/qcorofuture.h>

#include <exception>
#include <map>
#include <stdexcept>

namespace quorvel::common {

using models::Json;
using models::MigrationData;
using models::ProfileRuleLink;
using models::RuleScene;

namespace {

const char *kDamaged = "Local data is damaged. A reset is required to fix this issue.";

[[noreturn]] void malformed(const std::string &what)
{
    throw models::ReadError("Old data: " + what);
}

// Old ids of one kind mapped to new ids. Scripts, rules and profiles each have
// their own map, so records of different kinds that shared an old id text
// stay separate records.
class IdMap
{
public:
    qint64 idFor(const std::string &oldId)
    {
        auto it = m_ids.find(oldId);
        if (it == m_ids.end())
            it = m_ids.emplace(oldId, snowflake().id()).first;
        return it->second;
    }
    [[nodiscard]] std::optional<qint64> find(const std::string &oldId) const
    {
        const auto it = m_ids.find(oldId);
        if (it == m_ids.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, qint64> m_ids;
};

// A text field that may be absent: none when absent or null, malformed otherwise.
std::optional<std::string> optionalText(const Json &object, const char *key, const char *what)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        malformed(std::string(what) + " \"" + key + "\" is not a text");
    return it->get<std::string>();
}

const Json &listOf(const Json &object, const char *key)
{
    static const Json empty = Json::array();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return empty;
    if (!it->is_array())
        malformed(std::string("\"") + key + "\" is not a list");
    return *it;
}

models::Rule convertRule(const Json &element, IdMap &rules)
{
    if (!element.is_object())
        malformed("a rule is not an object");
    const auto id = element.find("id");
    if (id == element.end() || !id->is_string())
        malformed("a rule id is not a text");
    const qint64 newId = rules.idFor(id->get<std::string>());
    const std::string value = optionalText(element, "value", "rule").value_or(std::string());
    return models::Rule::parse(QString::fromStdString(value), newId);
}

} // namespace

Migration::Migration(Preferences &preferences, QString homePath)
    : m_preferences(preferences)
    , m_homePath(std::move(homePath))
{
}

MigrationData Migration::oldToNow(Json map, const QString &homePath)
{
    if (!map.is_object())
        malformed("the settings are not an object");
    MigrationData data;
    IdMap scriptIds;
    IdMap ruleIds;
    IdMap profileIds;

    // Access control moves into the VPN settings.
    if (auto access = map.find("accessControl"); access != map.end() && access->is_object()) {
        const Json enable = map.contains("isAccessControl") ? map.at("isAccessControl") : Json();
        (*access)["enable"] = enable;
        const Json accessCopy = *access;
        if (auto vpn = map.find("vpnProps"); vpn != map.end() && vpn->is_object())
            (*vpn)["accessControl"] = accessCopy;
    }
    if (auto vpn = map.find("vpnProps"); vpn != map.end() && vpn->is_object()) {
        const Json access = vpn->contains("accessControl") ? vpn->at("accessControl") : Json();
        (*vpn)["accessControlProps"] = access;
    }
    const Json dav = map.contains("dav") ? map.at("dav") : Json();
    map["davProps"] = dav;
    Json appSetting = Json::object();
    if (auto it = map.find("appSetting"); it != map.end() && it->is_object())
        appSetting = *it;
    const Json recovery = appSetting.contains("recoveryStrategy") ? appSetting.at("recoveryStrategy") : Json();
    appSetting["restoreStrategy"] = recovery;
    map["appSettingProps"] = appSetting;
    const Json style = map.contains("proxiesStyle") ? map.at("proxiesStyle") : Json();
    map["proxiesStyleProps"] = style;

    const QDateTime now = QDateTime::currentDateTime();
    const AppPath paths(AppPath::Roots{homePath, {}, {}, {}, {}});

    // Scripts: text into files under the new ids.
    const Json *scripts = &listOf(map, "scripts");
    if (scripts->empty()) {
        if (auto props = map.find("scriptProps"); props != map.end() && props->is_object())
            scripts = &listOf(*props, "scripts");
    }
    for (const auto &element : *scripts) {
        if (!element.is_object())
            malformed("a script is not an object");
        const auto id = optionalText(element, "id", "script");
        const auto content = optionalText(element, "content", "script");
        const auto label = optionalText(element, "label", "script");
        if (!id || !content || !label)
            continue;
        const qint64 newId = scriptIds.idFor(*id);
        FileExt::writeAtomically(paths.getScriptPath(QString::number(newId)), QByteArray::fromStdString(*content));
        data.scripts.append(models::Script{newId, QString::fromStdString(*label), now});
    }

    // Global rules.
    for (const auto &element : listOf(map, "rules")) {
        const auto rule = convertRule(element, ruleIds);
        data.rules.append(rule);
        data.links.append(ProfileRuleLink{std::nullopt, rule.id, std::nullopt, std::nullopt});
    }

    // Profiles with their overrides.
    Json profiles = listOf(map, "profiles");
    for (auto &element : profiles) {
        if (!element.is_object())
            malformed("a profile is not an object");
        const auto oldId = optionalText(element, "id", "profile");
        if (!oldId)
            continue;
        const qint64 newId = profileIds.idFor(*oldId);
        element["id"] = newId;
        // A copy: writing keys into the element below may move its members.
        const Json overwriteValue = element.contains("overwrite") ? element["overwrite"] : Json();
        if (const auto *overwrite = &overwriteValue; overwrite->is_object()) {
            if (auto standard = overwrite->find("standardOverwrite");
                standard != overwrite->end() && standard->is_object()) {
                for (const auto &added : listOf(*standard, "addedRules")) {
                    const auto rule = convertRule(added, ruleIds);
                    data.rules.append(rule);
                    data.links.append(ProfileRuleLink{newId, rule.id, RuleScene::added, std::nullopt});
                }
                for (const auto &disabled : listOf(*standard, "disabledRuleIds")) {
                    if (!disabled.is_string())
                        continue;
                    if (const auto ruleId = ruleIds.find(disabled.get<std::string>()))
                        data.links.append(ProfileRuleLink{newId, *ruleId, RuleScene::disabled, std::nullopt});
                }
            }
            if (auto script = overwrite->find("scriptOverwrite"); script != overwrite->end() && script->is_object()) {
                const auto oldScriptId = optionalText(*script, "scriptId", "script override");
                const auto newScriptId = oldScriptId ? scriptIds.find(*oldScriptId) : std::nullopt;
                element["scriptId"] = newScriptId ? Json(*newScriptId) : Json();
            }
            element["overwriteType"] = overwrite->contains("type") ? overwrite->at("type") : Json();
        }
        // The old id names a file only when it is one plain file name; anything
        // else could point outside the profiles folder.
        const QString oldName = QString::fromStdString(*oldId);
        if (isPlainPathComponent(oldName)) {
            FileExt::safeCopy(paths.getProfilePath(oldName), paths.getProfilePath(QString::number(newId)));
        } else {
            commonPrint().log(QStringLiteral("old profile id is not a file name; its file is not copied"),
                              models::LogLevel::warning);
        }
        data.profiles.append(models::Profile::fromJson(element));
    }

    if (auto current = map.find("currentProfileId"); current != map.end() && !current->is_null()) {
        std::optional<qint64> newId;
        if (current->is_string())
            newId = profileIds.find(current->get<std::string>());
        *current = newId ? Json(*newId) : Json();
    }
    data.configMap = std::move(map);
    return data;
}

QCoro::Task<MigrationData> Migration::oldToNowTask(Json map)
{
    auto future = runInWorker([map = std::move(map), home = m_homePath] { return oldToNow(map, home); });
    MigrationData data = co_await future;
    co_return data;
}

QCoro::Task<models::Config> Migration::migrationIfNeeded(std::optional<Json> map, Callback callback)
{
    int version = 0;
    try {
        version = m_preferences.getVersion();
    } catch (const models::ReadError &) {
        // An unreadable version could send current data through the
        // conversion of old data, or old data past it.
        throw std::runtime_error(kDamaged);
    }
    m_oldVersion = version;
    if (version == currentVersion) {
        if (!map)
            co_return models::Config::realFromJson(Json());
        try {
            co_return models::Config::fromJson(*map);
        } catch (const std::exception &) {
            const auto style = map->find("proxiesStyle");
            if (style == map->end() || style->is_null())
                throw std::runtime_error(kDamaged);
        }
        version = 0;
        m_oldVersion = 0;
    }
    MigrationData data;
    data.configMap = map;
    if (version == 0 && map) {
        // The legacy key is removed only by the final write, so a failed
        // conversion finds it again on the next start.
        if (const auto clashConfig = m_preferences.getClashConfigMap())
            (*map)["patchClashConfig"] = *clashConfig;
        data = co_await oldToNowTask(*map);
    }
    models::Config config = co_await callback(std::move(data));
    if (!co_await m_preferences.saveMigrated(config)) {
        commonPrint().log(QStringLiteral("converted settings and data version not stored"),
                          models::LogLevel::error);
    }
    co_return config;
}

} // namespace quorvel::common
