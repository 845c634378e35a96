#include "platform/autostart.h"

#include "common/file_ext.h"
#include "platform/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quorvel::platform {

XdgAutostart::XdgAutostart(QString autostartFolder, QString appName, QString executable)
    : m_folder(std::move(autostartFolder)), m_appName(std::move(appName)), m_executable(std::move(executable))
{
}

QString XdgAutostart::entryPath() const
{
    return QDir(m_folder).filePath(m_appName + QStringLiteral(".desktop"));
}

bool XdgAutostart::isEnabled()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return isAutostartEntryEnabled(QString::fromUtf8(file.read(64 * 1024)), m_executable);
}

bool XdgAutostart::enable()
{
    QDir().mkpath(m_folder);
    common::FileExt::writeAtomically(entryPath(), autostartDesktopEntry(m_appName, m_executable).toUtf8());
    return true;
}

bool XdgAutostart::disable()
{
    return !QFile::exists(entryPath()) || QFile::remove(entryPath());
}

std::unique_ptr<AutoLaunchFacility> makePlatformAutoLaunch(const QString &appName, const QString &executable)
{
    // XDG_CONFIG_HOME/autostart, by default ~/.config/autostart.
    const auto config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<XdgAutostart>(QDir(config).filePath(QStringLiteral("autostart")), appName, executable);
}

} // namespace quorvel::platform
