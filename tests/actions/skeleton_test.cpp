// Every action is a kept-alive provider with an empty state that is also a
// QObject, and the injected services must be given.
#include "action_harness.h"

#include "actions/common_action.h"
#include "actions/core_action.h"
#include "actions/profiles_action.h"
#include "actions/proxies_action.h"
#include "actions/setup_action.h"
#include "actions/store_action.h"
#include "actions/system_action.h"
#include "actions/theme_action.h"

#include <gtest/gtest.h>

namespace quorvel::actions::testing {
namespace {

template <typename N>
void expectAction(state::Container &c, const state::NotifierProvider<N> &p, const char *name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(p.debugName(), QString::fromLatin1(name));
    EXPECT_EQ(p.lifetime(), state::Lifetime::KeepAlive);
    auto n = c.notifier(p);
    ASSERT_TRUE(n);
    EXPECT_TRUE(qobject_cast<QObject *>(n.get()) != nullptr);
    EXPECT_EQ(c.notifier(p), n) << "one notifier for the life of the container";
    c.collectGarbage();
    EXPECT_TRUE(n->mounted());
}

TEST(ActionsSkeleton, EveryActionIsAKeptAliveQObjectNotifier)
{
    ActionHarness h;
    auto owned = h.makeActions();
    state::Container &c = *owned;
    expectAction(c, setupActionProvider, "setupActionProvider");
    expectAction(c, coreActionProvider, "coreActionProvider");
    expectAction(c, proxiesActionProvider, "proxiesActionProvider");
    expectAction(c, commonActionProvider, "commonActionProvider");
    expectAction(c, systemActionProvider, "systemActionProvider");
    expectAction(c, storeActionProvider, "storeActionProvider");
    expectAction(c, themeActionProvider, "themeActionProvider");
    expectAction(c, profilesActionProvider, "profilesActionProvider");
}

TEST(ActionsSkeleton, InjectedServicesMustBeOverridden)
{
    state::Container c;
    for (const auto &[name, read] : std::vector<std::pair<const char *, std::function<void()>>>{
             {"uiServicesProvider", [&] { (void)c.read(uiServicesProvider); }},
             {"coreControllerProvider", [&] { (void)c.read(coreControllerProvider); }},
             {"platformServicesProvider", [&] { (void)c.read(platformServicesProvider); }},
         }) {
        try {
            read();
            ADD_FAILURE() << name << " built without an override";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("must be overridden"))) << e.what();
        }
    }
}

TEST(ActionsSkeleton, SessionStateStartsWithTheStartUpApplyPending)
{
    state::Container c;
    const auto s = c.read(sessionStateProvider);
    EXPECT_FALSE(s.lastSetupKey.has_value());
    EXPECT_TRUE(s.startupApplyPending);
    EXPECT_FALSE(s.isAttached);
    c.notifier(sessionStateProvider)->setLastSetupKey(QStringLiteral("k"));
    c.collectGarbage();
    EXPECT_EQ(c.read(sessionStateProvider).lastSetupKey, QStringLiteral("k"));
}

} // namespace
} // namespace quorvel::actions::testing
