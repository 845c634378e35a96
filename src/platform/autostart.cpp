#include "platform/autostart.h"

#include <quorvel/build_settings.h>

#include <QCoreApplication>
#include <QDir>

namespace quorvel::platform {

QString windowsRunValue(const QString &executable)
{
    return u'"' + QDir::toNativeSeparators(executable) + u'"';
}

QByteArray windowsStartupApprovedEnabled()
{
    return QByteArray("\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
}

AutoLaunch::AutoLaunch(std::unique_ptr<AutoLaunchFacility> facility) : m_facility(std::move(facility)) {}

AutoLaunch &AutoLaunch::instance()
{
    static AutoLaunch autoLaunch(
        makePlatformAutoLaunch(QString::fromLatin1(build::kAppName), QCoreApplication::applicationFilePath()));
    return autoLaunch;
}

bool AutoLaunch::isEnable()
{
    return m_facility->isEnabled();
}

bool AutoLaunch::enable()
{
    return m_facility->enable();
}

bool AutoLaunch::disable()
{
    return m_facility->disable();
}

void AutoLaunch::updateStatus(bool on)
{
    if (on == isEnable())
        return;
    if (on)
        enable();
    else
        disable();
}

} // namespace quorvel::platform
