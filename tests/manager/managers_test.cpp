#include "manager/app_state_manager.h"
#include "manager/connectivity_manager.h"
#include "manager/hot_key_manager.h"
#include "manager/proxy_manager.h"
#include "manager/status_manager.h"
#include "manager/theme_manager.h"
#include "manager/window_manager.h"
#include "platform/text_scale.h"

#include "provider_fakes.h"
#include "fake_hot_keys.h"
#include "recording_actions.h"
#include "common/completion.h"
#include "providers/derived_state.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvel;
using manager::ManagerActions;
using providers::testing::Harness;

namespace {

using manager::testing::binding;
using manager::testing::FakeHotKeys;
using manager::testing::RecordingActions;

// ---------------------------------------------------------------- toasts

TEST(StatusManager, ToastsShowOneAtATimeInOrder)
{
    auto timers = std::make_shared<quorvel::testing::FakeTimerSource>();
    manager::StatusManager status(timers);
    const auto shown = [&] {
        QStringList texts;
        for (const auto &m : status.messages())
            texts << m.text;
        return texts;
    };

    status.message("one");
    status.message("two");
    status.message("three");
    EXPECT_EQ(shown(), QStringList{"one"});
    EXPECT_EQ(status.waiting(), 2u);

    timers->advance(2999ms);
    EXPECT_EQ(shown(), QStringList{"one"});
    timers->advance(1ms);
    EXPECT_EQ(shown(), QStringList{"two"});

    // A swipe shows the next one at once; its own 3 s start then.
    status.cancelMessage(status.messages().first().id);
    EXPECT_EQ(shown(), QStringList{"three"});
    timers->advance(3000ms);
    EXPECT_TRUE(shown().isEmpty());
}

TEST(StatusManager, CancellingAWaitingToastAndPressingItsButton)
{
    auto timers = std::make_shared<quorvel::testing::FakeTimerSource>();
    manager::StatusManager status(timers);
    int pressed = 0;
    const QString first = status.message("first", models::MessageActionState{"Undo", [&] { ++pressed; }});
    const QString second = status.message("second");
    status.message("third");

    // A waiting toast is dropped without ever showing.
    status.cancelMessage(second);
    EXPECT_EQ(status.waiting(), 1u);

    // The button dismisses its toast first, then runs the action.
    status.triggerAction(first);
    EXPECT_EQ(pressed, 1);
    ASSERT_EQ(status.messages().size(), 1);
    EXPECT_EQ(status.messages().first().text, "third");

    // A button or swipe on a toast already gone changes nothing.
    status.triggerAction(first);
    status.cancelMessage(second);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(status.messages().first().text, "third");
}

// ---------------------------------------------------------------- hot keys

TEST(HotKeyManager, RegistersCompleteBindingsAndRunsTheirActions)
{
    using models::HotAction;
    using models::KeyboardModifier;
    Harness h;
    auto c = h.make();
    RecordingActions actions;
    FakeHotKeys keys;
    keys.refuseUsage = 0x0a; // another program holds it
    c->notifier(providers::hotKeyActionsProvider)
        ->setState({binding(HotAction::start, 0x04, {KeyboardModifier::control}),
                    binding(HotAction::view, 0x05, {KeyboardModifier::alt, KeyboardModifier::shift}),
                    binding(HotAction::mode, std::nullopt, {KeyboardModifier::control}), // no key
                    binding(HotAction::proxy, 0x07, {}),                                 // no modifier
                    binding(HotAction::tun, 0x0a, {KeyboardModifier::meta}),             // refused
                    binding(HotAction::mode, 0x08, {KeyboardModifier::control})});
    manager::HotKeyManager manager(*c, keys, actions);

    ASSERT_EQ(keys.registered.size(), 3);
    EXPECT_EQ(keys.registered[1].modifiers,
              (QSet<KeyboardModifier>{KeyboardModifier::alt, KeyboardModifier::shift}));

    keys.press(0x04);
    keys.press(0x05);
    keys.press(0x08);
    keys.press(0x07);
    EXPECT_EQ(actions.take(), (QStringList{"updateStart", "updateVisible", "updateMode"}));

    // Every action maps to its command.
    const std::pair<HotAction, const char *> table[] = {{HotAction::start, "updateStart"},
                                                       {HotAction::view, "updateVisible"},
                                                       {HotAction::mode, "updateMode"},
                                                       {HotAction::proxy, "updateSystemProxy"},
                                                       {HotAction::tun, "updateTun"}};
    for (const auto &[action, command] : table) {
        manager.handleHotKeyAction(action);
        EXPECT_EQ(actions.take(), QStringList{command});
    }

    // A different list registers anew; an equal one leaves the keys alone.
    const int before = keys.unregisterAllCalls;
    c->notifier(providers::hotKeyActionsProvider)->setState({binding(HotAction::tun, 0x09, {KeyboardModifier::fn})});
    EXPECT_EQ(keys.unregisterAllCalls, before + 1);
    ASSERT_EQ(keys.registered.size(), 1);
    keys.press(0x04);
    keys.press(0x09);
    EXPECT_EQ(actions.take(), QStringList{"updateTun"});
    c->notifier(providers::hotKeyActionsProvider)->setState({binding(HotAction::tun, 0x09, {KeyboardModifier::fn})});
    EXPECT_EQ(keys.unregisterAllCalls, before + 1);
}

// ---------------------------------------------------------------- system proxy

/// Each call waits until the test answers it, so overlapping calls would show.
class FakeProxyPlatform final : public platform::ProxyPlatform
{
public:
    QStringList calls;
    QList<common::Completion<bool>> answers;
    int inFlight = 0;
    int maxInFlight = 0;

    QCoro::Task<std::optional<bool>> startProxy(int port, QStringList bypass) override
    {
        calls << QStringLiteral("start %1 %2").arg(port).arg(bypass.join(','));
        co_return co_await answer();
    }
    QCoro::Task<std::optional<bool>> stopProxy() override
    {
        calls << "stop";
        co_return co_await answer();
    }
    QCoro::Task<std::optional<platform::WindowsProxySettings>> readSettings() override { co_return std::nullopt; }

private:
    QCoro::Task<std::optional<bool>> answer()
    {
        common::Completion<bool> done;
        answers.append(done);
        maxInFlight = std::max(maxInFlight, ++inFlight);
        auto value = co_await done.wait();
        --inFlight;
        co_return value;
    }
};

TEST(ProxyManager, UpdatesRunOneAtATimeInOrder)
{
    Harness h;
    auto c = h.make();
    auto *fake = new FakeProxyPlatform;
    platform::Proxy proxy{std::unique_ptr<platform::ProxyPlatform>(fake)};
    QStringList toasts;
    manager::ProxyManager manager(*c, proxy, [&](const QString &t) { toasts << t; });

    // The first update at start-up is a stop.
    ASSERT_EQ(fake->calls, QStringList{"stop"});

    const auto setState = [&](bool start, bool systemProxy, QStringList bypass) {
        models::ProxyState s;
        s.isStart = start;
        s.systemProxy = systemProxy;
        s.bassDomain = std::move(bypass);
        s.port = 7890;
        manager.scheduleUpdateProxy(s);
    };
    setState(true, true, {"localhost"});
    setState(true, true, {"localhost", "*.lan"});
    setState(true, false, {"localhost", "*.lan"});
    EXPECT_EQ(fake->calls.size(), 1) << "the next call waits for the one in flight";

    const auto answerNext = [&](std::optional<bool> value) {
        fake->answers.takeFirst().complete(value);
        providers::testing::spin();
    };
    answerNext(std::nullopt); // no answer counts as done
    answerNext(false);        // a refused start: toast
    answerNext(true);
    answerNext(false);        // a refused stop: logged only
    EXPECT_TRUE(manager.idle());
    EXPECT_EQ(fake->calls,
              (QStringList{"stop", "start 7890 localhost", "start 7890 localhost,*.lan", "stop"}));
    EXPECT_EQ(fake->maxInFlight, 1);
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8(manager::ProxyManager::kStartFailedText)});
}

// ---------------------------------------------------------------- app state

class SuspendFlag : public providers::ValueNotifier<bool> {};
inline const state::NotifierProvider<SuspendFlag> testSuspendProvider{"testSuspendProvider",
                                                                      state::Lifetime::KeepAlive};

TEST(AppStateManager, DebouncedWorkFollowsTheState)
{
    Harness h;
    auto c = h.make({providers::suspendProvider.overrideWith([](state::Ref &ref) {
        return ref.watch(testSuspendProvider);
    })});
    RecordingActions actions;
    QStringList hooks;
    manager::AppStateManager manager(*c, *h.debouncer, actions,
                                     {[&] { hooks << "resumeRender"; },
                                      [&](std::function<void()> fn) {
                                          hooks << "afterNextFrame";
                                          fn();
                                      }});
    actions.take(); // whatever the first values asked for

    // Settings: every change asks for the debounced save.
    c->notifier(providers::overrideDnsProvider)->setState(false);
    EXPECT_EQ(actions.take(), QStringList{"savePreferencesDebounce"});

    // Suspend while stopped: nothing.
    c->notifier(testSuspendProvider)->setState(true);
    h.timers->advance(600ms);
    EXPECT_TRUE(actions.take().isEmpty());
    c->notifier(testSuspendProvider)->setState(false);

    // Suspend on and off within 600 ms while started: one switch, to the last state.
    c->notifier(providers::runTimeProvider)->setState(qint64(1));
    actions.take();
    c->notifier(testSuspendProvider)->setState(true);
    h.timers->advance(300ms);
    c->notifier(testSuspendProvider)->setState(false);
    h.timers->advance(599ms);
    EXPECT_TRUE(actions.take().isEmpty());
    h.timers->advance(1ms);
    h.turn();
    EXPECT_EQ(actions.take(), (QStringList{"startListener", "addCheckIpNum"}));

    // The IP check runs once the client is initialised and again when asked.
    c->notifier(providers::initProvider)->setState(true);
    EXPECT_EQ(actions.take(), QStringList{"startIpCheck"});
    std::ignore = c->notifier(providers::checkIpNumProvider)->add();
    EXPECT_EQ(actions.take(), QStringList{"startIpCheck"});

    // Lifecycle: active resumes frames, then after a frame checks the IP.
    manager.didChangeAppLifecycleState(Qt::ApplicationInactive);
    EXPECT_TRUE(hooks.isEmpty());
    manager.didChangeAppLifecycleState(Qt::ApplicationActive);
    EXPECT_EQ(hooks, (QStringList{"resumeRender", "afterNextFrame"}));
    EXPECT_EQ(actions.take(), QStringList{"tryCheckIp"});
    manager.didChangePlatformBrightness();
    EXPECT_EQ(actions.take(), QStringList{"updateBrightness"});
}

// ---------------------------------------------------------------- window

TEST(WindowManager, GeometryCloseAndLaunchAtLogin)
{
    Harness h;
    auto c = h.make();
    RecordingActions actions;
    QList<bool> autoLaunch;
    QStringList render;
    platform::WindowExtManager ext;
    manager::WindowManager manager(*c, *h.debouncer, actions,
                                   {[&](bool on) { autoLaunch << on; }, [&] { render << "pause"; },
                                    [&] { render << "resume"; }},
                                   &ext);
    c->notifier(providers::windowSettingProvider)->setState(models::WindowProps{800, 600, 10, 20});

    manager.onMoved({30, 40});
    auto props = c->read(providers::windowSettingProvider);
    EXPECT_EQ(props, (models::WindowProps{800, 600, 40, 30}));
    manager.onResized({900, 700});
    props = c->read(providers::windowSettingProvider);
    EXPECT_EQ(props, (models::WindowProps{900, 700, 40, 30}));

    manager.onMinimized();
    manager.onRestored();
    manager.onFocused();
    EXPECT_EQ(render, (QStringList{"pause", "resume", "resume"}));

    manager.onCloseRequested();
    ext.handleCall("shouldTerminate");
    EXPECT_EQ(actions.take(), (QStringList{"savePreferencesDebounce", "handleBackOrExit", "handleExit"}));

    // Launch at login on and off again within 600 ms: one call, the last value.
    auto setAutoLaunch = [&](bool on) {
        c->notifier(providers::appSettingProvider)->update([on](models::AppSettingProps p) {
            p.autoLaunch = on;
            return p;
        });
    };
    setAutoLaunch(true);
    h.timers->advance(200ms);
    setAutoLaunch(false);
    h.timers->advance(600ms);
    EXPECT_EQ(autoLaunch, QList<bool>{false});
}

// ---------------------------------------------------------------- small rules

TEST(ConnectivityManager, EqualEventsReachTheCallbackOnce)
{
    QList<QStringList> seen;
    manager::ConnectivityManager connectivity([&](const QStringList &kinds) { seen << kinds; });
    connectivity.report({"wifi"});
    connectivity.report({"wifi"});
    connectivity.report({"none"});
    connectivity.report({"wifi"});
    EXPECT_EQ(seen, (QList<QStringList>{{"wifi"}, {"none"}, {"wifi"}}));
}

TEST(ThemeManager, TextScaleAndTopInset)
{
    struct Case
    {
        bool enable;
        double setting;
        double platform;
        double expected;
    };
    const Case cases[] = {{true, 2.0, 1.0, 1.4}, {true, 0.5, 1.0, 0.8}, {true, 1.1, 0.5, 1.1},
                          {false, 1.2, 0.5, 0.8}, {false, 1.2, 1.25, 1.25}, {false, 2.0, 3.0, 1.4}};
    for (const auto &k : cases) {
        models::TextScale scale;
        scale.enable = k.enable;
        scale.scale = k.setting;
        EXPECT_DOUBLE_EQ(manager::effectiveTextScale(scale, k.platform), k.expected);
    }
    EXPECT_DOUBLE_EQ(manager::adjustedTopInset(301, 1000), 20);
    EXPECT_DOUBLE_EQ(manager::adjustedTopInset(300, 1000), 300);
    EXPECT_DOUBLE_EQ(manager::adjustedTopInset(24, 800), 24);
}

TEST(ThemeManager, TextScaleFeedFollowsTheSettingAndElseThePlatform)
{
    struct Case
    {
        const char *name;
        bool enable;
        double setting;
        double platform;
        double expected;
    };
    const Case cases[] = {
        {"off: the platform's factor", false, 1.1, 1.25, 1.25},
        {"off: the platform's factor, clamped", false, 1.1, 2.0, 1.4},
        {"on: the setting's scale", true, 0.9, 1.25, 0.9},
        {"on: the setting's scale, clamped", true, 3.0, 1.0, 1.4},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Harness h;
        auto c = h.make();
        models::TextScale scale;
        scale.enable = k.enable;
        scale.scale = k.setting;
        c->notifier(providers::themeSettingProvider)->update([&](models::ThemeProps props) {
            props.textScale = scale;
            return props;
        });
        QList<double> applied;
        manager::TextScaleFeed feed(*c, k.platform, [&](double value) { applied << value; });
        ASSERT_EQ(applied.size(), 1);
        EXPECT_DOUBLE_EQ(applied.constFirst(), k.expected);

        // Switching the setting over follows at once; other theme changes do not apply again.
        c->notifier(providers::themeSettingProvider)->update([](models::ThemeProps props) {
            props.pureBlack = !props.pureBlack;
            return props;
        });
        EXPECT_EQ(applied.size(), 1);
        c->notifier(providers::themeSettingProvider)->update([](models::ThemeProps props) {
            props.textScale.enable = !props.textScale.enable;
            return props;
        });
        ASSERT_EQ(applied.size(), 2);
        const double other = manager::effectiveTextScale(models::TextScale{!k.enable, k.setting}, k.platform);
        EXPECT_DOUBLE_EQ(applied.constLast(), other);
    }
}

TEST(ThemeManager, PlatformTextScalingFactorOutput)
{
    struct Case
    {
        QByteArray output;
        std::optional<double> expected;
    };
    const Case cases[] = {{"1.25\n", 1.25}, {"1.0", 1.0}, {" 0.8 \n", 0.8}, {"", std::nullopt},
                          {"0", std::nullopt}, {"-1.5", std::nullopt}, {"nan", std::nullopt},
                          {"No such schema “org.gnome.desktop.interface”\n", std::nullopt}};
    for (const auto &k : cases)
        EXPECT_EQ(platform::parseTextScalingFactor(k.output), k.expected) << k.output.constData();
}

} // namespace
