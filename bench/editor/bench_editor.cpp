// The code view on a generated 2 MB YAML profile: opening it (the text in and the first
// paint, which is the first frame a user sees, scrollable to any line), the same until the
// whole document is built and taken over, a key press to the next paint, one scroll frame
// (scroll and paint), and the undo of a replace-all. Goals: 0.3 s, 20 ms, 16 ms per frame,
// 0.3 s. CPU times are the benchmark thread's, except where a benchmark counts the process.
#include "widgets/editor/code_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

using quorvel::widgets::editor::CodeView;

namespace {

const QString &profile()
{
    static const QString text = [] {
        QString out = QStringLiteral("port: 7890\nallow-lan: true\nmode: rule\nproxies:\n");
        for (int i = 0; out.size() < 2 * 1024 * 1024; ++i)
            out += QStringLiteral("  - name: \"node-%1\" # generated\n    type: ss\n    server: 10.0.%2.%3\n"
                                  "    port: %4\n    udp: true\n")
                       .arg(i).arg(i / 250 % 250).arg(i % 250).arg(1000 + i % 60000);
        return out;
    }();
    return text;
}

void paintOnce(CodeView &view, QImage &image)
{
    QPainter painter(&image);
    view.paint(&painter);
}

void BM_Open(benchmark::State &state)
{
    const QString &text = profile();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CodeView view;
        view.setSize({1280, 800});
        view.setLanguage(QStringLiteral("yaml"));
        view.setText(text);
        paintOnce(view, image);
        benchmark::DoNotOptimize(view.lineCount());
    }
    state.SetLabel("2 MB YAML, text in and first paint");
}

// Until everything is ready: the first paint, then waiting for the worker's document and
// taking it over. Process CPU time, so the worker's share counts.
void BM_OpenUntilReady(benchmark::State &state)
{
    const QString &text = profile();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CodeView view;
        view.setSize({1280, 800});
        view.setLanguage(QStringLiteral("yaml"));
        view.setText(text);
        paintOnce(view, image);
        view.model().finishLoading();
        benchmark::DoNotOptimize(view.model().document());
    }
    state.SetLabel("2 MB YAML, first paint and whole document");
}

// The way the text used to go in, as one undoable insert: kept to compare with BM_Open.
void BM_OpenAsUndoableInsert(benchmark::State &state)
{
    const QString &text = profile();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CodeView view;
        view.setSize({1280, 800});
        view.setLanguage(QStringLiteral("yaml"));
        view.replaceText(text);
        paintOnce(view, image);
        benchmark::DoNotOptimize(view.lineCount());
    }
    state.SetLabel("2 MB YAML, undoable insert and first paint");
}

void BM_KeyToPaint(benchmark::State &state)
{
    CodeView view;
    view.setSize({1280, 800});
    view.setLanguage(QStringLiteral("yaml"));
    view.setText(profile());
    view.model().finishLoading();
    view.setCursorPosition(static_cast<int>(profile().size() / 2));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    paintOnce(view, image);
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&view, &key);
        paintOnce(view, image);
    }
}

void BM_ScrollFrame(benchmark::State &state)
{
    CodeView view;
    view.setSize({1280, 800});
    view.setLanguage(QStringLiteral("yaml"));
    view.setText(profile());
    view.model().finishLoading();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    qreal y = 0;
    for (auto _ : state) {
        // One frame of a fast fling: a whole screen further each frame, wrapping at the end,
        // so every frame paints lines never highlighted before on the first pass.
        y += view.height();
        if (y > view.contentHeight())
            y = 0;
        view.setContentY(y);
        paintOnce(view, image);
    }
    state.SetLabel("per frame, a screen per frame");
}

void BM_UndoReplaceAll(benchmark::State &state)
{
    CodeView view;
    view.setSize({1280, 800});
    view.setText(profile());
    view.model().finishLoading();
    for (auto _ : state) {
        state.PauseTiming();
        view.setFindPattern(QStringLiteral("server"));
        view.replaceAll(QStringLiteral("address"));
        view.setFindPattern(QString());
        state.ResumeTiming();
        view.undo();
        benchmark::DoNotOptimize(view.lineCount());
    }
}

// The replace-all itself (no goal): the text rebuilt and a new document filled.
void BM_ReplaceAll(benchmark::State &state)
{
    CodeView view;
    view.setSize({1280, 800});
    view.setText(profile());
    view.model().finishLoading();
    view.setFindPattern(QStringLiteral("server"));
    for (auto _ : state) {
        view.replaceAll(QStringLiteral("address"));
        state.PauseTiming();
        view.undo();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_OpenUntilReady)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_OpenAsUndoableInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyToPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);
// A fixed count: an undo that takes microseconds would otherwise run the untimed
// replace-all, half a second each, for as many rounds as a fast benchmark gets.
BENCHMARK(BM_UndoReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
