#include "qml_plugins.h"
#include "qml_test_setup.h"
#include "shop_fixture.h"

#include <QtQuickTest>

namespace {

class ShopQmlSetup : public quorvel::testing::QmlTestSetup
{
protected:
    void prepare() override
    {
        m_fixture = std::make_shared<quorvel::testing::ShopFixture>();
        quorvel::shop::installShopDeps(m_fixture->deps(m_fixture));
        exposeToQml(QStringLiteral("shopFixture"), m_fixture.get());
    }
    void tearDown() override { quorvel::shop::installShopDeps(std::nullopt); }

private:
    std::shared_ptr<quorvel::testing::ShopFixture> m_fixture;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(shop_qml_test, ShopQmlSetup)
