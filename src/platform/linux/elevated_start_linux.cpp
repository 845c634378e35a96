// Linux: no elevated start of Windows tools; the rows that need one are left out.
#include "platform/elevated_start.h"

#include "common/common_print.h"

namespace quorvel::platform {

bool elevatedStartAvailable()
{
    return false;
}

bool startElevated(const QString &program, const QString &arguments)
{
    common::commonPrint().log(QStringLiteral("elevated start not available here: %1 %2").arg(program, arguments),
                              models::LogLevel::warning);
    return false;
}

} // namespace quorvel::platform
