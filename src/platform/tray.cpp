#include "platform/tray.h"

#include "l10n/app_localizations.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace quorvel::platform {

using models::Mode;

QList<TrayMenuItem> trayMenuItems(const models::TrayState &state)
{
    const TrayMenuItem separator{TrayMenuKind::separator, {}, false, true, TrayAction::none, std::nullopt};
    const auto modeItem = [&state](const char *key, Mode mode) {
        return TrayMenuItem{TrayMenuKind::checkbox, QString::fromLatin1(key), state.mode == mode, false,
                            TrayAction::changeMode, mode};
    };
    QList<TrayMenuItem> items{
        {TrayMenuKind::normal, QStringLiteral("show"), false, false, TrayAction::show, std::nullopt},
        {TrayMenuKind::checkbox, state.isStart ? QStringLiteral("stop") : QStringLiteral("start"), false, false,
         TrayAction::updateStart, std::nullopt},
        separator,
        modeItem("rule", Mode::rule),
        modeItem("global", Mode::global),
        modeItem("direct", Mode::direct),
        separator,
    };
    if (state.isStart) {
        items.append({TrayMenuKind::checkbox, QStringLiteral("tun"), state.tunEnable, false, TrayAction::updateTun,
                      std::nullopt});
        items.append({TrayMenuKind::checkbox, QStringLiteral("systemProxy"), state.systemProxy, false,
                      TrayAction::updateSystemProxy, std::nullopt});
        items.append(separator);
    }
    items.append({TrayMenuKind::checkbox, QStringLiteral("autoLaunch"), state.autoLaunch, false,
                  TrayAction::updateAutoLaunch, std::nullopt});
    items.append({TrayMenuKind::normal, QStringLiteral("copyEnvVar"), false, false, TrayAction::copyEnvVar,
                  std::nullopt});
    items.append(separator);
    items.append({TrayMenuKind::normal, QStringLiteral("exit"), false, false, TrayAction::exit, std::nullopt});
    return items;
}

QString trayEnvironmentLine(qint64 port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("set $env:all_proxy=http://127.0.0.1:%1").arg(port);
#else
    return QStringLiteral("export all_proxy=http://127.0.0.1:%1").arg(port);
#endif
}

QIcon Tray::trayIcon()
{
    const auto path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/images/tray_icon.ico"));
    if (QFile::exists(path))
        return QIcon(path);
    return QGuiApplication::windowIcon();
}

Tray::Tray(std::function<QString(const QString &key)> label, QObject *parent)
    : QObject(parent), m_label(std::move(label))
{
    if (!m_label)
        m_label = [](const QString &key) { return l10n::AppLocalizations().text(key); };
}

Tray::~Tray() = default;

void Tray::update(const models::TrayState &state)
{
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // The right button opens the context menu by itself.
            if (reason == QSystemTrayIcon::Trigger)
                Q_EMIT showRequested();
        });
    }
    m_icon->setIcon(trayIcon());
    m_icon->setToolTip(QString::fromLatin1(kTrayToolTip));

    m_items = trayMenuItems(state);
    auto menu = std::make_unique<QMenu>();
    for (int index = 0; index < m_items.size(); ++index) {
        const auto &item = m_items[index];
        if (item.kind == TrayMenuKind::separator) {
            menu->addSeparator();
            continue;
        }
        auto *action = menu->addAction(m_label(item.labelKey));
        action->setCheckable(item.kind == TrayMenuKind::checkbox);
        action->setChecked(item.checked);
        connect(action, &QAction::triggered, this, [this, index] { click(index); });
    }
    m_icon->setContextMenu(menu.get());
    m_menu = std::move(menu); // the previous menu goes only after the icon has let go of it
    m_icon->show();
    updateTrayTitle(state.showTrayTitle);
}

void Tray::click(int index)
{
    if (index < 0 || index >= m_items.size() || m_items[index].kind == TrayMenuKind::separator)
        return;
    const auto item = m_items[index];
    // A click toggles a checkable entry at once; the state decides, so the
    // entry shows the state until the next update brings the new one.
    if (m_menu) {
        const auto actions = m_menu->actions();
        if (index < actions.size())
            actions[index]->setChecked(item.checked);
    }
    Q_EMIT actionTriggered(item.action, item.mode);
}

void Tray::updateTrayTitle(bool show)
{
    Q_UNUSED(show);
}

void Tray::destroy()
{
    if (m_icon)
        m_icon->hide();
    m_icon.reset();
    m_menu.reset();
}

} // namespace quorvel::platform

#include "moc_tray.cpp"
