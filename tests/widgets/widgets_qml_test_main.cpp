#include "qml_test_setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)

QUICK_TEST_MAIN_WITH_SETUP(widgets_qml_test, quorvel::testing::QmlTestSetup)
