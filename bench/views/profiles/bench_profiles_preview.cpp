// The profile preview of a 2 MB profile, as the UI thread lives it: the built
// configuration arrives as UTF-8 and becomes the editor's text, the code view
// shows its first lines at once, and the worker's whole document is taken over
// in a later turn of the event loop. The goal is that no single step on the UI
// thread takes more than 50 ms; each run's longest step is the figure reported
// (manual time), with the first step and the takeover as counters.
#include "widgets/editor/code_view.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(BM_PreviewLongestUiStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
