// The proxies page on screen with a 10,000-proxy profile (100 groups of 100, every
// group unfolded for the list layout), in the card (tab) and list layouts at
// 1280 x 800: the page built to its first frame; 1,000 delay results arriving
// within one second, spread over 60 frames (the results' cost per frame is the
// frame less an unchanged frame: goal at most 4 ms); a tab switch to its next
// frame (goal at most 30 ms); and a group of 2,000 cards scrolled by 40 px a
// frame (goal at most 16 ms per frame). Every frame is grabbed so it is really
// drawn; the grab's read-back is in the frame's wall time (mean_ms), so the tab
// switch and the scroll also give the GUI thread's own CPU time over the whole
// frame (gui_cpu_ms: the change, its polish and the synchronisation, read-back
// waits excluded) and, in their "shown" runs, the wall time from the change to the
// window's next swapped frame with no grab at all, as the application shows it.
// Run it under Xvfb, pinned (taskset), for a real scene graph.
#include "provider_fakes.h"

#include "providers/derived_state.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"
#include "views/frame_timing.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <benchmark/benchmark.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::providers;

namespace {

constexpr int kGroups = 100;
constexpr int kProxiesPerGroup = 100;
constexpr int kBigGroup = 2000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

enum class Layout { cards, list };

QString proxyName(int group, int proxy)
{
    return QStringLiteral("HK %1-%2 Netflix").arg(group).arg(proxy);
}

// 100 groups of 100; with `big`, the first group holds 2,000 instead.
QList<models::Group> groupList(bool big)
{
    QList<models::Group> groups;
    for (int g = 0; g < kGroups; ++g) {
        models::Group group;
        group.name = QStringLiteral("Group %1").arg(g);
        group.hidden = false;
        group.now = proxyName(g, 0);
        const int size = big && g == 0 ? kBigGroup : kProxiesPerGroup;
        for (int p = 0; p < size; ++p)
            group.all.append(models::Proxy{proxyName(g, p), QStringLiteral("Shadowsocks"), std::nullopt});
        groups.append(group);
    }
    return groups;
}

QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// One page on screen over its own container.
struct Screen {
    providers::testing::Harness harness;
    std::unique_ptr<st::Container> c;
    QQuickView view;
    std::unique_ptr<QObject> root;
    QQuickItem *page = nullptr;
    QString error;

    Screen(Layout layout, bool big)
    {
        models::Profile profile;
        profile.id = 1;
        profile.label = QStringLiteral("p");
        for (int g = 0; g < kGroups; ++g)
            profile.unfoldSet.insert(QStringLiteral("Group %1").arg(g));
        harness.store->profiles = {profile};
        models::Config config;
        config.currentProfileId = 1;
        config.appSettingProps.testUrl = QStringLiteral("http://t");
        config.proxiesStyleProps.type = layout == Layout::list ? models::ProxiesType::list : models::ProxiesType::tab;
        c = harness.make(buildConfigOverrides(config));
        // Deliveries run on the event loop, as in the application.
        c->setPostHook([](std::function<void()> fn) { QTimer::singleShot(0, qApp, std::move(fn)); });
        c->notifier(viewSizeProvider)->setState(models::ViewSize{double(kWidth), double(kHeight)});
        c->notifier(groupsProvider)->setState(groupList(big));
        qml::installContainer(c.get());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(kWidth, kHeight);
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
    }
    ~Screen()
    {
        root.reset();
        qml::resetFacade();
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // Makes the page and draws its first frame.
    bool build()
    {
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Quorvel.Widgets\nimport Quorvel.Views.Proxies\n"
                          "Rectangle { color: Theme.scheme.surface\n"
                          "  ProxiesPage { objectName: \"page\"; anchors.fill: parent; followAccount: false } }",
                          QUrl());
        root.reset(component.create());
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            error = component.errorString();
            return false;
        }
        item->setParentItem(view.contentItem());
        item->setSize(QSizeF(kWidth, kHeight));
        page = findNamed(item, QStringLiteral("page"));
        view.show();
        frame();
        return page != nullptr;
    }
    void frame()
    {
        QCoreApplication::processEvents();
        (void)view.grabWindow();
    }
    // The scrolling list of the layout: the shown group's grid, or the list.
    QQuickItem *scroller(Layout layout) const
    {
        return findNamed(page, layout == Layout::list ? QStringLiteral("proxiesList") : QStringLiteral("proxyGrid"));
    }
    QObject *tabView() const { return page ? page->property("tabView").value<QObject *>() : nullptr; }
};

const char *layoutName(Layout layout)
{
    return layout == Layout::list ? "list" : "cards";
}

// The calling thread's CPU time: what the GUI thread itself spends, whatever it
// waits for (the render thread, the X server).
double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Frames as the application shows them: the change, then the window's next swapped
// frame, with no read-back. Mean and worst wall time, the GUI thread's CPU and the
// render thread's (render_cpu_ms: under Xvfb the software rasteriser draws the
// frame on that thread, so what the wall time has beyond the two CPU times is
// waiting, for a CPU or for the X server).
class ShownFrames
{
public:
    explicit ShownFrames(QQuickWindow &window) : m_window(window)
    {
        m_renderThread = QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window,
            [this] {
                clockid_t clock{};
                if (!m_renderClockKnown.load() && ::pthread_getcpuclockid(::pthread_self(), &clock) == 0) {
                    m_renderClock = clock;
                    m_renderClockKnown.store(true);
                }
            },
            Qt::DirectConnection);
    }
    ~ShownFrames() { QObject::disconnect(m_renderThread); }
    ShownFrames(const ShownFrames &) = delete;
    ShownFrames &operator=(const ShownFrames &) = delete;

    void record(benchmark::State &state, const std::function<void()> &change)
    {
        QEventLoop loop;
        const auto swapped = QObject::connect(&m_window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit,
                                              Qt::QueuedConnection);
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = threadCpuMs();
        const double render0 = renderCpuMs();
        change();
        m_window.update();
        loop.exec();
        const double wallMs = double(timer.nsecsElapsed()) / 1e6;
        m_cpuMs += threadCpuMs() - cpu0;
        if (render0 > 0) { // the render thread's clock is known from its second frame on
            m_renderCpuMs += renderCpuMs() - render0;
            ++m_renderFrames;
        }
        QObject::disconnect(swapped);
        state.SetIterationTime(wallMs / 1000.0);
        m_wallMs += wallMs;
        m_worstMs = std::max(m_worstMs, wallMs);
        ++m_frames;
    }
    void report(benchmark::State &state) const
    {
        const double n = m_frames > 0 ? m_frames : 1;
        state.counters["mean_ms"] = m_wallMs / n;
        state.counters["worst_ms"] = m_worstMs;
        state.counters["gui_cpu_ms"] = m_cpuMs / n;
        state.counters["render_cpu_ms"] = m_renderFrames > 0 ? m_renderCpuMs / m_renderFrames : 0;
    }

private:
    // The render thread's CPU time so far (0 before its first frame).
    double renderCpuMs() const
    {
        timespec now{};
        if (!m_renderClockKnown.load() || ::clock_gettime(m_renderClock, &now) != 0)
            return 0;
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    QQuickWindow &m_window;
    QMetaObject::Connection m_renderThread;
    std::atomic<bool> m_renderClockKnown{false};
    clockid_t m_renderClock{};
    double m_renderCpuMs = 0;
    int m_renderFrames = 0;
    double m_wallMs = 0;
    double m_worstMs = 0;
    double m_cpuMs = 0;
    int m_frames = 0;
};

// The grabbed frames' GUI-thread CPU time, as a counter beside FrameTiming's.
struct CpuTally {
    double totalMs = 0;
    int frames = 0;
    void record(const std::function<void()> &frame)
    {
        const double cpu0 = threadCpuMs();
        frame();
        totalMs += threadCpuMs() - cpu0;
        ++frames;
    }
    void report(benchmark::State &state) const { state.counters["gui_cpu_ms"] = frames > 0 ? totalMs / frames : 0; }
};

// The page made and its first frame drawn.
void BM_ScreenBuild(benchmark::State &state)
{
    const auto layout = Layout(state.range(0));
    state.SetLabel(layoutName(layout));
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>(layout, false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const bool built = screen->build();
        state.PauseTiming();
        if (!built || !screen->scroller(layout)) {
            state.SkipWithError(qPrintable(QStringLiteral("the page did not load: ") + screen->error));
            return;
        }
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenBuild)->Arg(int(Layout::cards))->Arg(int(Layout::list))->Iterations(10)->Unit(benchmark::kMillisecond);

// 1,000 results within a second: 60 frames, each taking its share of the results
// (for the proxies of the first ten groups, the shown ones among them) and drawn.
// Each iteration is one second; counters give the frames' cost beyond an unchanged
// frame (mean and worst), and the unchanged frame itself.
void BM_ScreenDelayResults(benchmark::State &state)
{
    const auto layout = Layout(state.range(0));
    state.SetLabel(layoutName(layout));
    Screen screen(layout, false);
    if (!screen.build()) {
        state.SkipWithError(qPrintable(QStringLiteral("the page did not load: ") + screen.error));
        return;
    }
    constexpr int kFrames = 60;
    constexpr int kResults = 1000;
    auto delays = screen.c->notifier(delayDataSourceProvider);
    qint64 value = 1;
    bench::FrameTiming timing(screen.view);
    double idleTotal = 0;
    double applyWorst = 0;
    for (auto _ : state) {
        delays->setState(models::DelayMap{});
        (void)timing.frame();
        int sent = 0;
        for (int f = 0; f < kFrames; ++f) {
            // An unchanged frame, then a frame with this frame's results: what the
            // results cost is the difference.
            const bench::FrameCost idle = timing.frame();
            const int upTo = kResults * (f + 1) / kFrames;
            bench::FrameCost cost = timing.frame([&] {
                for (; sent < upTo; ++sent) {
                    const int g = sent % 10;
                    const int p = (sent / 10) % kProxiesPerGroup;
                    delays->setDelay(models::Delay{proxyName(g, p), QStringLiteral("http://t"), 1 + (value++ % 900)});
                }
            });
            idleTotal += idle.totalMs;
            applyWorst = std::max(applyWorst, cost.guiMs);
            cost.guiMs = std::max(0.0, cost.guiMs - idle.guiMs);
            cost.syncMs = std::max(0.0, cost.syncMs - idle.syncMs);
            cost.renderMs = std::max(0.0, cost.renderMs - idle.renderMs);
            cost.totalMs = std::max(0.0, cost.totalMs - idle.totalMs);
            timing.add(cost);
        }
    }
    timing.report(state, "results_");
    state.counters["apply_worst_ms"] = applyWorst;
    state.counters["unchanged_frame_ms"] = timing.frames() > 0 ? idleTotal / timing.frames() : 0;
}
BENCHMARK(BM_ScreenDelayResults)->Arg(int(Layout::cards))->Arg(int(Layout::list))->Iterations(3)->Unit(benchmark::kMillisecond);

// A tab switch to its next frame: the next group's cards made and drawn. Arg 0:
// grabbed frames; arg 1: shown frames (no read-back).
void BM_ScreenTabSwitch(benchmark::State &state)
{
    const bool shown = state.range(0) == 1;
    state.SetLabel(shown ? "shown" : "grabbed");
    Screen screen(Layout::cards, false);
    QObject *tabs = screen.build() ? screen.tabView() : nullptr;
    if (!tabs) {
        state.SkipWithError(qPrintable(QStringLiteral("the page did not load: ") + screen.error));
        return;
    }
    bench::FrameTiming timing(screen.view);
    ShownFrames shownFrames(screen.view);
    CpuTally cpu;
    int i = 0;
    for (auto _ : state) {
        const auto change = [&] {
            QMetaObject::invokeMethod(tabs, "selectGroup", Q_ARG(QVariant, QStringLiteral("Group %1").arg(++i % kGroups)));
        };
        if (shown)
            shownFrames.record(state, change);
        else
            cpu.record([&] { timing.record(state, change); });
    }
    if (!screen.scroller(Layout::cards))
        state.SkipWithError("no grid after the switch");
    if (shown) {
        shownFrames.report(state);
    } else {
        timing.report(state);
        cpu.report(state);
    }
}
BENCHMARK(BM_ScreenTabSwitch)->Arg(0)->Arg(1)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 2,000-card group scrolled by 40 px a frame. Args: the layout; 0 grabbed
// frames, 1 shown frames (no read-back).
void BM_ScreenScroll(benchmark::State &state)
{
    const auto layout = Layout(state.range(0));
    const bool shown = state.range(1) == 1;
    state.SetLabel(std::string(layoutName(layout)) + (shown ? " shown" : " grabbed"));
    Screen screen(layout, true);
    QQuickItem *scroller = screen.build() ? screen.scroller(layout) : nullptr;
    if (!scroller) {
        state.SkipWithError(qPrintable(QStringLiteral("the page did not load: ") + screen.error));
        return;
    }
    bench::FrameTiming timing(screen.view);
    ShownFrames shownFrames(screen.view);
    CpuTally cpu;
    qreal y = 0;
    for (auto _ : state) {
        const auto change = [&] {
            y += 40;
            scroller->setProperty("contentY", y);
        };
        if (shown)
            shownFrames.record(state, change);
        else
            cpu.record([&] { timing.record(state, change); });
    }
    if (scroller->property("contentY").toReal() < y - 1)
        state.SkipWithError("the group ended before the frames did");
    if (shown) {
        shownFrames.report(state);
    } else {
        timing.report(state);
        cpu.report(state);
    }
}
// 400 frames of 40 px stay within the 2,000 cards (334 rows of six at 1280 px).
BENCHMARK(BM_ScreenScroll)
    ->Args({int(Layout::cards), 0})
    ->Args({int(Layout::cards), 1})
    ->Args({int(Layout::list), 0})
    ->Args({int(Layout::list), 1})
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor under the two goals above, drawn the same way: shown frames of the same
// window size with none of the page. Arg 0: an empty window whose colour changes
// each frame; arg 1: a plain grid of 2,000 rounded rectangles with two texts each,
// no kit and no models, scrolled by 40 px a frame. What the software rasteriser
// and the X server take for these is under every frame the page can show.
void BM_FloorScroll(benchmark::State &state)
{
    const bool grid = state.range(0) == 1;
    state.SetLabel(grid ? "plain grid shown" : "empty window shown");
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(kWidth, kHeight);
    QQmlComponent component(view.engine());
    component.setData(
        QByteArray("import QtQuick\n"
        "Rectangle { property int step: 0; color: step % 2 ? \"#ffffff\" : \"#fefefe\"\n"
        "  GridView { visible: GRID; anchors.fill: parent; interactive: false; model: 2000\n"
        "    cellWidth: parent.width / 6; cellHeight: 96; contentY: step * 40\n"
        "    delegate: Rectangle { width: GridView.view.cellWidth - 8; height: 88; radius: 12; color: \"#eef0f8\"\n"
        "      Text { x: 12; y: 12; text: \"HK \" + index + \" Netflix\" }\n"
        "      Text { x: 12; y: 56; text: \"Shadowsocks  \" + (index * 7 % 900) + \" ms\" } } } }")
            .replace("GRID", grid ? "true" : "false"),
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    item->setParentItem(view.contentItem());
    item->setSize(QSizeF(kWidth, kHeight));
    view.show();
    ShownFrames shownFrames(view);
    for (int i = 0; i < 10; ++i) { // the first frames compile the shaders
        QCoreApplication::processEvents();
        (void)view.grabWindow();
    }
    int step = 0;
    for (auto _ : state)
        shownFrames.record(state, [&] { item->setProperty("step", ++step); });
    shownFrames.report(state);
}
BENCHMARK(BM_FloorScroll)->Arg(0)->Arg(1)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
