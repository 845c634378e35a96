#include "common/preferences.h"

#include "common/app_path.h"
#include "common/common_print.h"

namespace quorvel::common {

using models::Json;

Preferences::Preferences(const QString &storePath, std::shared_ptr<CredentialStore> credentials)
    : m_store(SettingsStore::open(storePath))
    , m_credentials(std::move(credentials))
{
}

Preferences &Preferences::instance()
{
    static Preferences preferences(AppPath::instance().sharedPreferencesPath(),
                                   std::make_shared<KeychainCredentialStore>());
    return preferences;
}

QCoro::Task<std::string> Preferences::configText(models::Config config)
{
    // The writer leaves the password out; it goes to the credential store.
    if (config.davProps && !config.davProps->password.isEmpty()) {
        const bool stored = co_await m_credentials->write(
            davCredentialKey(config.davProps->uri, config.davProps->user), config.davProps->password);
        if (!stored)
            commonPrint().log(QStringLiteral("WebDAV password not stored in the credential store"),
                              models::LogLevel::warning);
    }
    Json json = config;
    co_return json.dump();
}

QCoro::Task<bool> Preferences::saveConfig(models::Config config)
{
    if (!m_store)
        co_return false;
    const std::string text = co_await configText(std::move(config));
    if (!m_store)
        co_return false;
    co_return m_store->set(configKey, text);
}

QCoro::Task<std::optional<Json>> Preferences::getConfigMap()
{
    if (!m_store)
        co_return std::nullopt;
    const auto stored = m_store->get(configKey);
    if (!stored || !stored->is_string())
        co_return std::nullopt;
    const std::string text = stored->get<std::string>();
    Json map;
    try {
        map = Json::parse(text);
    } catch (const Json::exception &) {
        co_return std::nullopt;
    }
    if (!map.is_object())
        co_return std::nullopt;

    auto dav = map.find("davProps");
    if (dav == map.end() || !dav->is_object())
        co_return map;
    const auto uri = dav->find("uri");
    const auto user = dav->find("user");
    if (uri == dav->end() || user == dav->end() || !uri->is_string() || !user->is_string())
        co_return map;
    const QString key = davCredentialKey(QString::fromStdString(uri->get<std::string>()),
                                         QString::fromStdString(user->get<std::string>()));
    const auto password = dav->find("password");
    if (password != dav->end() && password->is_string() && !password->get<std::string>().empty()) {
        // Older data kept the password in the clear: move it, then rewrite the
        // file without it, unless the settings changed meanwhile.
        const bool stored = co_await m_credentials->write(key, QString::fromStdString(password->get<std::string>()));
        if (stored && m_store && m_store->get(configKey) == Json(text)) {
            Json cleaned = map;
            cleaned["davProps"]["password"] = "";
            m_store->set(configKey, cleaned.dump());
        } else if (!stored) {
            commonPrint().log(QStringLiteral("WebDAV password not moved to the credential store"),
                              models::LogLevel::warning);
        }
        co_return map;
    }
    const auto secret = co_await m_credentials->read(key);
    map["davProps"]["password"] = secret.value_or(QString()).toStdString();
    co_return map;
}

int Preferences::getVersion() const
{
    if (!m_store)
        return 0;
    const auto version = m_store->get(versionKey);
    if (!version || version->is_null())
        return 0;
    // Read as every other stored number: a value that is not a number, or one
    // beyond 32 bits, is a damaged store, never a version that happens to match.
    return models::json::toInt32(*version, versionKey);
}

void Preferences::setVersion()
{
    if (m_store)
        m_store->set(versionKey, 1);
}

std::optional<Json> Preferences::getClashConfigMap() const
{
    if (!m_store)
        return std::nullopt;
    const auto stored = m_store->get(clashConfigKey);
    if (!stored || !stored->is_string())
        return std::nullopt;
    try {
        Json value = Json::parse(stored->get<std::string>());
        if (value.is_null())
            return std::nullopt;
        return value;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

void Preferences::clearClashConfig()
{
    if (m_store)
        m_store->remove(clashConfigKey);
}

QCoro::Task<bool> Preferences::saveMigrated(models::Config config)
{
    if (!m_store)
        co_return false;
    const std::string text = co_await configText(std::move(config));
    if (!m_store)
        co_return false;
    co_return m_store->update([&](Json &values) {
        values[configKey] = text;
        values[versionKey] = 1;
        values.erase(clashConfigKey);
    });
}

void Preferences::clearPreferences()
{
    if (m_store)
        m_store->clear();
}

} // namespace quorvel::common
