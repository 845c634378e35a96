#pragma once

#include "common/credential_store.h"
#include "common/settings_store.h"
#include "models/config.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::common {

/// The client's settings in the key-value store: the settings text under
/// "config", the data version under "version" and the legacy core settings
/// under "clash_config". The WebDAV password is kept in the credential store,
/// never in the file.
class Preferences
{
public:
    static constexpr const char *configKey = "config";
    static constexpr const char *versionKey = "version";
    static constexpr const char *clashConfigKey = "clash_config";

    Preferences(const QString &storePath, std::shared_ptr<CredentialStore> credentials);

    /// The process-wide instance on the home folder's store and the system keychain.
    [[nodiscard]] static Preferences &instance();

    /// False when the store file could not be read as JSON.
    [[nodiscard]] bool isInit() const { return m_store.has_value(); }

    /// Writes the settings text; false when the store is unavailable or the
    /// file cannot be written.
    [[nodiscard]] QCoro::Task<bool> saveConfig(models::Config config);

    /// The stored settings as a JSON object, with the WebDAV password joined
    /// from the credential store; none when unavailable, absent or unreadable.
    /// A password still found in the clear is moved to the credential store
    /// and the file rewritten without it.
    [[nodiscard]] QCoro::Task<std::optional<models::Json>> getConfigMap();

    /// The data version; 0 when none is stored or the store is unavailable.
    /// Throws models::ReadError when the stored value is not a number or lies
    /// outside 32 bits.
    [[nodiscard]] int getVersion() const;
    void setVersion();
    [[nodiscard]] std::optional<models::Json> getClashConfigMap() const;
    void clearClashConfig();

    /// The end of a conversion of old data: the settings text, version 1 and
    /// the removal of the legacy key in one atomic write.
    [[nodiscard]] QCoro::Task<bool> saveMigrated(models::Config config);

    /// Removes every key of the client from the store.
    void clearPreferences();

    /// The key-value file itself (none when it could not be opened), for the
    /// provider's session, which lives in the same file.
    [[nodiscard]] SettingsStore *store() { return m_store ? &*m_store : nullptr; }
    /// The protected store of the secrets kept beside the settings.
    [[nodiscard]] CredentialStore *credentials() const { return m_credentials.get(); }

private:
    [[nodiscard]] QCoro::Task<std::string> configText(models::Config config);

    std::optional<SettingsStore> m_store;
    std::shared_ptr<CredentialStore> m_credentials;
};

} // namespace quorvel::common
