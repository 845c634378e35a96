// Runs the settings screens' Qt Quick tests against a container of the real providers on
// in-memory services, so every row writes the real settings records.
#include "qml_plugins.h"

#include "state_qml_test_setup.h"

#include <QtQuickTest>

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    Setup() : StateQmlTestSetup({}, Services::fakes) {}
};

QUICK_TEST_MAIN_WITH_SETUP(settings_qml_test, Setup)
