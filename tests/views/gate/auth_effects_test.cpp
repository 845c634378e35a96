// The gate's effects through a container of the real actions with faked services:
// the system-proxy setting switched on with every other network value kept, the
// subscription imported as the current profile without opening the proxies page,
// and a toast through the screens' services.
#include "action_harness.h"

#include "views/gate/auth_gate.h"

using namespace quorvel;
using namespace quorvel::actions::testing;

TEST(AuthGateEffects, SwitchOnTheSystemProxyImportAndToast)
{
    models::Config config;
    config.networkProps.systemProxy = false;
    config.networkProps.bypassDomain = {QStringLiteral("corp.example")};
    config.networkProps.appendSystemDns = true;
    ActionHarness f(config);
    gate::ContainerAuthGateEffects effects(*f.c);

    effects.ensureDesktopSystemProxy();
    models::NetworkProps want = config.networkProps;
    want.systemProxy = true;
    EXPECT_EQ(f.c->read(providers::networkSettingProvider), want);
    effects.ensureDesktopSystemProxy(); // already on: nothing changes
    EXPECT_EQ(f.c->read(providers::networkSettingProvider), want);

    const QString url = QStringLiteral("https://panel.test/api/v1/client/subscribe?token=abc");
    f.sources->downloads[url] = panel::QuorvelDownloadedProfile{
        "proxies:\n  - {name: jp-1, type: ss, server: 127.0.0.1, port: 1, cipher: none, password: x}\n"
        "proxy-groups:\n  - {name: Select, type: select, proxies: [jp-1]}\n",
        QStringLiteral("upload=1; download=2; total=30")};
    panel::QuorvelSubscription subscription;
    subscription.subscribeUrl = url;
    subscription.planName = QStringLiteral("Standard");
    f.wait(effects.importSubscriptionProfile(subscription));
    f.settle();
    ASSERT_EQ(f.profiles().size(), 1);
    EXPECT_EQ(f.profiles()[0].label, "Standard");
    EXPECT_EQ(f.currentId(), std::optional(f.profiles()[0].id));
    EXPECT_NE(f.c->read(providers::currentPageLabelProvider), models::PageLabel::proxies);

    effects.showToast(QStringLiteral("订阅获取失败"));
    EXPECT_EQ(f.ui->notifiers, QStringList{QStringLiteral("订阅获取失败")});
}
