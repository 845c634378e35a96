// The global added rules with 5,000 rules: the keyed model built from the
// list, one reorder reaching the model, "Select all" over every row, and the
// list on screen scrolled and reordered frame by frame (ms per frame: goal at
// most 16). Runs on the platform Qt picks (xcb under Xvfb for a real scene graph).
#include "provider_fakes.h"

#include "common/ids/indexing.h"
#include "providers/database_lists.h"
#include "providers/qml/facade.h"
#include "qml_plugins.h"
#include "views/frame_timing.h"
#include "views/overrides/models/rule_lists_model.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvel;
namespace pr = quorvel::providers;

namespace {

constexpr int kRules = 5000;

QList<pr::testing::FakeDataStore::RuleLink> ruleRows()
{
    const auto keys = common::Indexing::generateNKeysBetween(kRules);
    QList<pr::testing::FakeDataStore::RuleLink> rows;
    rows.reserve(kRules);
    for (int i = 0; i < kRules; ++i) {
        models::Rule r;
        r.id = 1000 + i;
        r.ruleAction = i % 3 == 0 ? models::RuleAction::IP_CIDR : models::RuleAction::DOMAIN_SUFFIX;
        r.content = QStringLiteral("host-%1.example.com").arg(i);
        r.ruleTarget = i % 2 == 0 ? QStringLiteral("DIRECT") : QStringLiteral("Proxy");
        r.order = keys[i];
        rows.append({r, std::nullopt, std::nullopt});
    }
    return rows;
}

struct Lists {
    pr::testing::Harness harness;
    std::unique_ptr<state::Container> c;
    Lists()
    {
        harness.store->rules = ruleRows();
        c = harness.make();
    }
    void turn() { harness.turn(); }
};

void BM_BuildModel(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto lists = std::make_unique<Lists>();
        auto model = std::make_unique<overrides::AddedRulesModel>();
        state.ResumeTiming();
        model->attach(lists->c.get());
        lists->turn();
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        model.reset();
        lists.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);

// One drop: the notifier keys the rule and the model moves one row.
void BM_ReorderOne(benchmark::State &state)
{
    Lists lists;
    overrides::AddedRulesModel model;
    model.attach(lists.c.get());
    lists.turn();
    int i = 0;
    for (auto _ : state) {
        model.drop(i % kRules, (i * 7919 + 13) % kRules);
        ++i;
    }
    lists.turn();
}
BENCHMARK(BM_ReorderOne)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State &state)
{
    Lists lists;
    overrides::AddedRulesModel model;
    model.attach(lists.c.get());
    lists.turn();
    for (auto _ : state) {
        model.selectAll();
        benchmark::DoNotOptimize(model.selectedCount());
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// The screen: each iteration is one frame, scrolled by 40 px (and every tenth frame a
// drop), grabbed so the frame is really drawn. Reports the mean and the worst frame.
void BM_ScreenFrames(benchmark::State &state)
{
    Lists lists;
    pr::qml::installContainer(lists.c.get());
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport Quorvel.Widgets\nimport Quorvel.Views.Overrides\n"
                      "Rectangle { color: Theme.scheme.surface\n"
                      "  GlobalRulesView { anchors.fill: parent } }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        state.SkipWithError(qPrintable(component.errorString()));
        pr::qml::resetFacade();
        return;
    }
    item->setParentItem(view.contentItem());
    item->setSize(QSizeF(1280, 800));
    view.show();
    lists.turn();
    QCoreApplication::processEvents();
    (void)view.grabWindow();
    QQuickItem *list = nullptr;
    for (auto *child : item->findChildren<QQuickItem *>()) {
        if (child->objectName() == QLatin1String("rulesList"))
            list = child;
    }
    auto *model = list ? list->property("rules").value<overrides::AddedRulesModel *>() : nullptr;
    if (!list || !model || model->rowCount() != kRules) {
        state.SkipWithError("the list did not load");
        root.reset();
        pr::qml::resetFacade();
        return;
    }
    bench::FrameTiming timing(view);
    int frames = 0;
    qreal y = 0;
    for (auto _ : state) {
        timing.record(state, [&] {
            y += 40;
            list->setProperty("contentY", y);
            if (frames % 10 == 9)
                model->drop(frames % 50, 4000);
        });
        ++frames;
    }
    timing.report(state);
    root.reset();
    pr::qml::resetFacade();
}
BENCHMARK(BM_ScreenFrames)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor under BM_ScreenFrames: the same window with a bare page, drawn and grabbed
// the same way. What the list adds to a frame is the difference of the two.
void BM_EmptyFrames(benchmark::State &state)
{
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport Quorvel.Widgets\nRectangle { color: Theme.scheme.surface }", QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    item->setParentItem(view.contentItem());
    item->setSize(QSizeF(1280, 800));
    view.show();
    QCoreApplication::processEvents();
    (void)view.grabWindow();
    bench::FrameTiming timing(view);
    bool dim = false;
    for (auto _ : state) {
        timing.record(state, [&] {
            dim = !dim;
            item->setOpacity(dim ? 0.99 : 1.0);
        });
    }
    timing.report(state);
}
BENCHMARK(BM_EmptyFrames)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
