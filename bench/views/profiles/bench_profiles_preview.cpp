// The profile preview of a 2 MB profile, as the UI thread lives it: the built
// configuration arrives as UTF-8 and becomes the editor's text, the code view
// shows its first lines at once, and the worker's whole document is taken over
// in a later turn of the event loop. The goal is that no single step on the UI
// thread takes more than 50 ms; each run's longest step is the figure reported
// (manual time), with the first step and the takeover as counters.
// Two runs: the code view alone, painted into an image, and the whole editor
// page in a window, where a zero-interval timer measures the longest stretch the
// event loop was kept from it (scene graph frames included) from the moment the
// text is handed over until the whole document is taken over and drawn.
#include "widgets/editor/code_view.h"
#include "qml_plugins.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

#include <algorithm>
#include <string>

using quorvel::widgets::editor::CodeView;

namespace {

const std::string &builtConfiguration()
{
    static const std::string text = [] {
        std::string out = "mixed-port: 7890\nallow-lan: false\nmode: rule\nproxies:\n";
        for (int i = 0; out.size() < 2u * 1024 * 1024; ++i) {
            out += "  - name: node-" + std::to_string(i) + "\n    type: ss\n    server: 10.0." +
                   std::to_string(i / 250 % 250) + "." + std::to_string(i % 250) +
                   "\n    port: " + std::to_string(1000 + i % 60000) + "\n    cipher: aes-128-gcm\n";
        }
        out += "rules:\n  - MATCH,DIRECT\n";
        return out;
    }();
    return text;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_PreviewLongestUiStep(benchmark::State &state)
{
    const std::string &built = builtConfiguration();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    double worstFirst = 0;
    double worstLater = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The step that hands the text over: conversion, text in, first paint.
        auto view = std::make_unique<CodeView>();
        view->setSize({1280, 800});
        view->setLanguage(QStringLiteral("yaml"));
        view->setReadOnly(true);
        view->setText(QString::fromStdString(built));
        {
            QPainter painter(&image);
            view->paint(&painter);
        }
        const double first = msSince(timer);
        // Every later turn of the event loop until the whole document is taken over.
        double later = 0;
        while (view->model().loading()) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            later = std::max(later, msSince(step));
        }
        {
            QElapsedTimer step;
            step.start();
            QPainter painter(&image);
            view->paint(&painter);
            later = std::max(later, msSince(step));
        }
        worstFirst = std::max(worstFirst, first);
        worstLater = std::max(worstLater, later);
        state.SetIterationTime(std::max(first, later) / 1000.0);
        benchmark::DoNotOptimize(view->lineCount());
    }
    state.counters["first_step_ms"] = worstFirst;
    state.counters["longest_later_step_ms"] = worstLater;
    state.SetLabel("2 MB profile preview, longest single UI-thread step (goal 50 ms)");
}

/// The longest gap between two turns of the event loop while it runs.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(0);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, msSince(m_since));
            m_since.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    /// Counts the stretch since the last turn too, then stops.
    double stop()
    {
        m_longest = std::max(m_longest, msSince(m_since));
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_PreviewThroughEditorPage(benchmark::State &state)
{
    const QString built = QString::fromStdString(builtConfiguration());
    QQuickView window;
    window.engine()->addImportPath(QStringLiteral("qrc:/"));
    window.resize(1280, 800);
    window.show();
    QQmlComponent component(window.engine());
    // As the preview opens it: read-only, YAML, no title editing or import, and
    // the loading cover until the text arrives.
    component.setData("import QtQuick\nimport Quorvel.Widgets\n"
                      "EditorPage { width: 1280; height: 800; title: 'Preview'; languages: ['yaml'];"
                      " canEditTitle: false; canImport: false }",
                      QUrl());
    double worstHandover = 0;
    double worstStall = 0;
    for (auto _ : state) {
        std::unique_ptr<QObject> page(component.create());
        auto *item = qobject_cast<QQuickItem *>(page.get());
        if (!item) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        item->setParentItem(window.contentItem());
        auto *view = qobject_cast<CodeView *>(page->property("editor").value<QObject *>());
        if (!view) {
            state.SkipWithError("the editor page has no code view");
            return;
        }
        spin(300); // the page on screen with its loading cover

        StallProbe probe;
        probe.start();
        QElapsedTimer handover;
        handover.start();
        page->setProperty("content", built); // what the preview does when its text is built
        worstHandover = std::max(worstHandover, msSince(handover));
        int frames = 0;
        const auto counting = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        QElapsedTimer limit;
        limit.start();
        // Until the whole document is taken over and two frames are drawn after that.
        int framesAtEnd = -1;
        while (limit.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (framesAtEnd < 0 && !view->model().loading())
                framesAtEnd = frames;
            if (framesAtEnd >= 0 && frames >= framesAtEnd + 2)
                break;
            if (framesAtEnd >= 0)
                view->update();
        }
        QObject::disconnect(counting);
        const double longest = probe.stop();
        worstStall = std::max(worstStall, longest);
        state.SetIterationTime(longest / 1000.0);
        benchmark::DoNotOptimize(view->lineCount());
        page.reset();
        spin(100);
    }
    state.counters["handover_ms"] = worstHandover;
    state.counters["worst_stall_ms"] = worstStall;
    state.SetLabel("2 MB profile through the editor page, longest UI-thread stall (goal 50 ms)");
}

} // namespace

BENCHMARK(BM_PreviewThroughEditorPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_PreviewLongestUiStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
