#include "qml_plugins.h"
#include "qml_test_setup.h"

#include <QtQuickTest>

#include <QQmlEngine>
#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(widgets_qml_test, quorvel::testing::QmlTestSetup)
