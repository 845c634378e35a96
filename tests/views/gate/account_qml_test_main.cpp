#include "qml_test_setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_Views_GatePlugin)

QUICK_TEST_MAIN_WITH_SETUP(account_qml_test, quorvel::testing::QmlTestSetup)
