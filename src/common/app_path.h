#pragma once

#include <QString>

#include <optional>

namespace quorvel::common {

/// Names every folder and file the client uses on disk. It only builds paths;
/// the writers create what is missing. The home folder is the per-user
/// application-data folder.
class AppPath
{
public:
    /// The four per-user folders and the folder of the running executable.
    /// A folder the platform cannot name is empty; the operations that need it
    /// then throw std::runtime_error.
    struct Roots
    {
        QString home;
        QString downloads;
        QString temp;
        QString cache;
        QString executableDir;
    };

    explicit AppPath(Roots roots);

    /// The process-wide instance on the platform's standard folders.
    [[nodiscard]] static AppPath &instance();
    [[nodiscard]] static Roots platformRoots();

    [[nodiscard]] QString homeDirPath() const;
    /// Creates the home folder when it is missing, owner-only (0700), and
    /// returns its path. Throws on failure.
    QString ensureHomeDir() const;
    [[nodiscard]] QString profilesPath() const;
    [[nodiscard]] QString getProfilePath(const QString &id) const;
    [[nodiscard]] QString getProvidersDirPath(const QString &id) const;
    [[nodiscard]] QString getProvidersRootPath() const;
    [[nodiscard]] QString scriptsDirPath() const;
    [[nodiscard]] QString getScriptPath(const QString &id) const;
    [[nodiscard]] QString databasePath() const;
    [[nodiscard]] QString configFilePath() const;
    [[nodiscard]] QString sharedPreferencesPath() const;
    [[nodiscard]] QString relaunchSignalFilePath() const;
    [[nodiscard]] QString lockFilePath() const;
    [[nodiscard]] QString legacyLockFilePath() const;
    /// A new name in the temporary folder on every call. For files that are
    /// created at once, prefer createTempFile (exclusive creation).
    [[nodiscard]] QString tempFilePath() const;
    /// The temporary folder itself.
    [[nodiscard]] QString tempDirPath() const;
    [[nodiscard]] QString downloadDirPath() const;
    [[nodiscard]] QString cacheDirPath() const;
    [[nodiscard]] QString getIconsCacheDir() const;

    [[nodiscard]] QString executableDirPath() const;
    [[nodiscard]] static QString executableExtension();
    [[nodiscard]] QString corePath() const;
    [[nodiscard]] QString helperPath() const;

    /// The file name of the settings store inside the home folder.
    static constexpr const char *settingsFileName = "shared_preferences.json";

private:
    [[nodiscard]] static QString need(const QString &folder, const char *what);

    Roots m_roots;
};

[[nodiscard]] inline AppPath &appPath()
{
    return AppPath::instance();
}

/// Joins path parts with the platform's separator.
[[nodiscard]] QString joinPath(std::initializer_list<QString> parts);

/// True when `name` can be used as one file name inside a folder: not empty,
/// not "." or "..", no separator, no drive or NUL. Ids that come from stored
/// data are checked with this before they name a file.
[[nodiscard]] bool isPlainPathComponent(const QString &name);

} // namespace quorvel::common
