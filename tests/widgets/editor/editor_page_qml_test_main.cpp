#include "common/request.h"
#include "qml_plugins.h"
#include "qml_test_setup.h"

#include <QtQuickTest>


class Setup : public quorvel::testing::QmlTestSetup
{
public:
    Setup() { exposeToQml(QStringLiteral("fixturesDir"), QStringLiteral(QUORVEL_FIXTURES)); }

private:
    void prepare() override
    {
        // The application state gives the shared client its User-Agent; so does this test.
        quorvel::common::Request::instance().setUserAgent([] { return QStringLiteral("Quorvel/test"); });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(widgets_editor_page_qml_test, Setup)
