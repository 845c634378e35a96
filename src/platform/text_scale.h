#pragma once
// The text scale the desktop asks of applications, which the client follows
// while its own text-scale setting is off.
#include <QByteArray>

#include <optional>

namespace quorvel::platform {

/// The desktop's text scale factor: GNOME's text-scaling-factor on Linux, 1
/// where the desktop names none (or its settings cannot be read). Read once,
/// at the first call, and kept for the life of the process.
[[nodiscard]] double platformTextScaleFactor();

/// The output of `gsettings get ... text-scaling-factor` ("1.25\n"): a positive
/// number, else none.
[[nodiscard]] std::optional<double> parseTextScalingFactor(const QByteArray &output);

} // namespace quorvel::platform
