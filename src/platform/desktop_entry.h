#pragma once
// Texts of the freedesktop desktop entries the client writes: the URL handler
// and the autostart entry.
#include <QString>
#include <QStringList>

namespace quorvel::platform {

/// One argument of an Exec key, quoted by the Desktop Entry rules and escaped
/// as a string value. Throws std::invalid_argument for a line break, which an
/// entry cannot hold.
[[nodiscard]] QString desktopExecArgument(const QString &argument);

/// The entry that registers the client for `x-scheme-handler/<scheme>`.
[[nodiscard]] QString urlHandlerDesktopEntry(const QString &appName, const QString &executable,
                                             const QStringList &schemes);

/// The XDG autostart entry that starts `executable` at login.
[[nodiscard]] QString autostartDesktopEntry(const QString &appName, const QString &executable);

/// Whether an autostart entry's text starts exactly `executable` and is not
/// switched off (Hidden=true or X-GNOME-Autostart-enabled=false).
[[nodiscard]] bool isAutostartEntryEnabled(const QString &text, const QString &executable);

} // namespace quorvel::platform
