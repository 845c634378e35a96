#pragma once

#include <QString>

#include <exception>

namespace quorvel::common {

/// The text of a caught failure for logs, toasts and dialogs: the exception's own
/// message, "unknown error" for anything that is not a std::exception, and empty
/// for no failure at all.
[[nodiscard]] inline QString errorText(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace quorvel::common
