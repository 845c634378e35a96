// The client's static QML plugins, imported by the program that includes this header
// (once, in its main file). Each line counts only where the plugin is linked: the
// plugin's target defines QUORVEL_QML_<NAME> for whatever links it
// (cmake/QuorvelViews.cmake), so the client, a benchmark and a test of one layer all
// include this one list and import exactly what they link.
#pragma once

#include <QtQml/qqmlextensionplugin.h>

#ifdef QUORVEL_QML_L10N
Q_IMPORT_QML_PLUGIN(Quorvel_L10nPlugin)
#endif
#ifdef QUORVEL_QML_WIDGETS
Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)
#endif
#ifdef QUORVEL_QML_STATE
Q_IMPORT_QML_PLUGIN(Quorvel_StatePlugin)
#endif
#ifdef QUORVEL_QML_ENUMS
Q_IMPORT_QML_PLUGIN(Quorvel_EnumsPlugin)
#endif
#ifdef QUORVEL_QML_ACTIONS
Q_IMPORT_QML_PLUGIN(Quorvel_ActionsPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_HOME
Q_IMPORT_QML_PLUGIN(Quorvel_Views_HomePlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_GATE
Q_IMPORT_QML_PLUGIN(Quorvel_Views_GatePlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_SHOP
Q_IMPORT_QML_PLUGIN(Quorvel_Views_ShopPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_DASHBOARD
Q_IMPORT_QML_PLUGIN(Quorvel_Views_DashboardPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_PROXIES
Q_IMPORT_QML_PLUGIN(Quorvel_Views_ProxiesPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_ACCOUNT
Q_IMPORT_QML_PLUGIN(Quorvel_Views_AccountPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_PROFILES
Q_IMPORT_QML_PLUGIN(Quorvel_Views_ProfilesPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_OVERRIDES
Q_IMPORT_QML_PLUGIN(Quorvel_Views_OverridesPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_SETTINGS
Q_IMPORT_QML_PLUGIN(Quorvel_Views_SettingsPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_MONITORING
Q_IMPORT_QML_PLUGIN(Quorvel_Views_MonitoringPlugin)
#endif
#ifdef QUORVEL_QML_VIEWS_TOOLS
Q_IMPORT_QML_PLUGIN(Quorvel_Views_ToolsPlugin)
#endif
#ifdef QUORVEL_QML_APP
Q_IMPORT_QML_PLUGIN(Quorvel_AppPlugin)
#endif
