#pragma once
// The notification-area icon and its menu, the client's second control surface
// while the window is hidden. The menu is a pure function of the tray state.
#include "models/view_state.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace quorvel::platform {

enum class TrayMenuKind { normal, checkbox, separator };

/// What a menu item asks for; the tray manager maps it to the actions.
enum class TrayAction { none, show, updateStart, changeMode, updateTun, updateSystemProxy, updateAutoLaunch,
                        copyEnvVar, exit };

struct TrayMenuItem
{
    TrayMenuKind kind = TrayMenuKind::normal;
    QString labelKey;          // message key; empty for a separator
    bool checked = false;
    bool disabled = false;     // separators only
    TrayAction action = TrayAction::none;
    std::optional<models::Mode> mode; // for changeMode

    bool operator==(const TrayMenuItem &) const = default;
};

/// The menu for a state, top to bottom.
[[nodiscard]] QList<TrayMenuItem> trayMenuItems(const models::TrayState &state);

/// The line "Copy environment line" puts on the clipboard, in the form of the
/// platform's shell.
[[nodiscard]] QString trayEnvironmentLine(qint64 port);

/// The tool tip, whatever the state.
inline constexpr const char *kTrayToolTip = "Quorvel";

/// `Tray`: the icon, tool tip and menu on QSystemTrayIcon.
class Tray : public QObject
{
    Q_OBJECT
public:
    /// `label` turns a message key into the current locale's text.
    explicit Tray(std::function<QString(const QString &key)> label = {}, QObject *parent = nullptr);
    ~Tray() override;

    /// Icon and tool tip, then the whole menu anew.
    void update(const models::TrayState &state);
    /// The tray shows no title text on this platform.
    void updateTrayTitle(bool show);
    /// Removes the icon (exit).
    void destroy();

    /// The menu as last sent, for the manager and for tests.
    [[nodiscard]] QMenu *menu() const { return m_menu.get(); }
    [[nodiscard]] const QList<TrayMenuItem> &items() const { return m_items; }
    /// Runs the item with this index, as a click on it does.
    void click(int index);

    /// The icon file: assets/images/tray_icon.ico next to the executable.
    [[nodiscard]] static QIcon trayIcon();

Q_SIGNALS:
    /// A left click on the icon.
    void showRequested();
    /// A menu choice; `mode` is set for changeMode.
    void actionTriggered(quorvel::platform::TrayAction action, std::optional<quorvel::models::Mode> mode);

private:
    std::function<QString(const QString &)> m_label;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QList<TrayMenuItem> m_items;
};

} // namespace quorvel::platform
