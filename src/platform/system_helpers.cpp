#include "platform/system_helpers.h"

#include <QCoreApplication>
#include <QOperatingSystemVersion>
#include <QSysInfo>

namespace quorvel::platform {

int systemMajorVersion()
{
#ifdef Q_OS_WIN
    return QOperatingSystemVersion::current().majorVersion();
#else
    return QSysInfo::kernelVersion().section(u'.', 0, 0).toInt();
#endif
}

void System::exit()
{
    m_window.close();
    QCoreApplication::exit(0);
}

void System::back()
{
    m_window.hide();
}

} // namespace quorvel::platform
