#pragma once
// The actions' one way to the client's log.
#include "common/common_print.h"

namespace quorvel::actions {

inline void log(const QString &text, models::LogLevel level = models::LogLevel::info)
{
    common::CommonPrint::instance().log(text, level);
}

} // namespace quorvel::actions
