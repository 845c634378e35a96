// The code view on a generated 2 MB YAML profile: opening it (a load without an undo
// step, and the first paint), a key press to the next paint, one scroll frame (scroll and
// paint), and the undo of a replace-all. Goals: 0.3 s, 20 ms, 16 ms per frame, 0.3 s.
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

} // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAsUndoableInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyToPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoReplaceAll)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
