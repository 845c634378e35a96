#include "common/app_path.h"

#include "common/file_ext.h"
#include "common/ids/transient_id.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

namespace quorvel::common {

QString joinPath(std::initializer_list<QString> parts)
{
    QString path;
    for (const auto &part : parts) {
        if (path.isEmpty())
            path = part;
        else if (path.endsWith(u'/'))
            path += part;
        else
            path += u'/' + part;
    }
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

bool isPlainPathComponent(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() == 0)
            return false;
    }
    return true;
}

AppPath::AppPath(Roots roots)
    : m_roots(std::move(roots))
{
}

AppPath::Roots AppPath::platformRoots()
{
    Roots roots;
    roots.home = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    roots.downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    roots.temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    roots.cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    roots.executableDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return roots;
}

AppPath &AppPath::instance()
{
    static AppPath paths(platformRoots());
    return paths;
}

QString AppPath::need(const QString &folder, const char *what)
{
    if (folder.isEmpty())
        throw std::runtime_error(std::string("The platform names no ") + what + " folder");
    return folder;
}

QString AppPath::homeDirPath() const
{
    return QDir::toNativeSeparators(need(m_roots.home, "application data"));
}

QString AppPath::ensureHomeDir() const
{
    const QString home = homeDirPath();
    FileExt::ensureDirectory(home);
    return home;
}

QString AppPath::profilesPath() const
{
    return joinPath({homeDirPath(), QStringLiteral("profiles")});
}

QString AppPath::getProfilePath(const QString &id) const
{
    return joinPath({profilesPath(), id + QStringLiteral(".yaml")});
}

QString AppPath::getProvidersDirPath(const QString &id) const
{
    return joinPath({getProvidersRootPath(), id});
}

QString AppPath::getProvidersRootPath() const
{
    return joinPath({profilesPath(), QStringLiteral("providers")});
}

QString AppPath::scriptsDirPath() const
{
    return joinPath({homeDirPath(), QStringLiteral("scripts")});
}

QString AppPath::getScriptPath(const QString &id) const
{
    return joinPath({scriptsDirPath(), id + QStringLiteral(".js")});
}

QString AppPath::databasePath() const
{
    return joinPath({homeDirPath(), QStringLiteral("database.sqlite")});
}

QString AppPath::configFilePath() const
{
    return joinPath({homeDirPath(), QStringLiteral("config.yaml")});
}

QString AppPath::sharedPreferencesPath() const
{
    return joinPath({homeDirPath(), QString::fromLatin1(settingsFileName)});
}

QString AppPath::relaunchSignalFilePath() const
{
    return joinPath({homeDirPath(), QStringLiteral("relaunch.signal")});
}

QString AppPath::lockFilePath() const
{
    return joinPath({homeDirPath(), QStringLiteral("Quorvel.lock")});
}

QString AppPath::legacyLockFilePath() const
{
    return joinPath({homeDirPath(), QStringLiteral("Tolvane.lock")});
}

QString AppPath::tempFilePath() const
{
    return joinPath({need(m_roots.temp, "temporary"), QStringLiteral("temp") + Utils::id()});
}

QString AppPath::tempDirPath() const
{
    return QDir::toNativeSeparators(need(m_roots.temp, "temporary"));
}

QString AppPath::downloadDirPath() const
{
    return QDir::toNativeSeparators(need(m_roots.downloads, "downloads"));
}

QString AppPath::cacheDirPath() const
{
    return QDir::toNativeSeparators(need(m_roots.cache, "cache"));
}

QString AppPath::getIconsCacheDir() const
{
    return joinPath({cacheDirPath(), QStringLiteral("icons")});
}

QString AppPath::executableDirPath() const
{
    return QDir::toNativeSeparators(need(m_roots.executableDir, "executable"));
}

QString AppPath::executableExtension()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".exe");
#else
    return QString();
#endif
}

QString AppPath::corePath() const
{
    return joinPath({executableDirPath(), QStringLiteral("QuorvelCore") + executableExtension()});
}

QString AppPath::helperPath() const
{
    return joinPath({executableDirPath(), QStringLiteral("quorvelHelperService") + executableExtension()});
}

} // namespace quorvel::common
