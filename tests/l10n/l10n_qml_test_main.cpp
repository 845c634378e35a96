#include "qml_test_setup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Quorvel_L10nPlugin)

QUICK_TEST_MAIN_WITH_SETUP(l10n_qml_test, quorvel::testing::QmlTestSetup)
