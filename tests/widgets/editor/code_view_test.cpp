// The painted code view: only the lines on screen are drawn, a 2 MB profile scrolls from
// top to bottom, typing goes through the undo stack and read-only refuses it.
#include "widgets/editor/code_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace quorvel::widgets::editor;

namespace {

QString generatedProfile(qsizetype bytes)
{
    QString out = QStringLiteral("port: 7890\nallow-lan: true\nproxies:\n");
    for (int i = 0; out.size() < bytes; ++i)
        out += QStringLiteral("  - name: \"node-%1\" # generated\n    server: 10.0.%2.%3\n    port: %4\n")
                   .arg(i).arg(i / 250 % 250).arg(i % 250).arg(1000 + i % 60000);
    return out;
}

QImage render(CodeView &view)
{
    QImage image(static_cast<int>(view.width()), static_cast<int>(view.height()), QImage::Format_ARGB32);
    QPainter painter(&image);
    view.paint(&painter);
    return image;
}

bool hasColour(const QImage &image, QRgb rgb, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

TEST(CodeView, LargeProfileScrollsEndToEndPaintingOnlyVisibleLines)
{
    CodeView view;
    view.setSize({800, 600});
    view.setLanguage(QStringLiteral("yaml"));
    view.setText(generatedProfile(2 * 1024 * 1024));
    ASSERT_GT(view.lineCount(), 50000);
    const int perScreen = static_cast<int>(std::ceil(view.height() / view.lineHeight())) + 1;
    int lastSeen = -1;
    // Four screens a step: every region of the file is reached without thousands of
    // sanitizer-slowed paints.
    for (qreal y = 0;; y += 4 * view.height()) {
        view.setContentY(y);
        render(view);
        const auto painted = view.lastPainted();
        EXPECT_EQ(painted.first, static_cast<int>(view.contentY() / view.lineHeight()));
        EXPECT_LE(painted.last - painted.first + 1, perScreen);
        lastSeen = painted.last;
        if (y >= view.contentHeight())
            break;
    }
    EXPECT_EQ(lastSeen, view.lineCount() - 1);
    EXPECT_DOUBLE_EQ(view.contentY(), view.contentHeight() - view.height());
}

TEST(CodeView, PaintsHighlightedTextAndLineNumbers)
{
    CodeView view;
    view.setSize({480, 160});
    view.setLanguage(QStringLiteral("yaml"));
    view.setText(QStringLiteral("# comment\nname: \"value\"\nenabled: true\n"));
    const QImage image = render(view);
    image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/code_view.png"));
    const int lh = static_cast<int>(view.lineHeight());
    EXPECT_EQ(image.pixel(470, 150) & 0xFFFFFF, 0xFAFAFAu);
    EXPECT_TRUE(hasColour(image, 0x9D9D9F, QRect(0, 0, 40, lh)));          // line number
    EXPECT_TRUE(hasColour(image, 0xA0A1A7, QRect(40, 0, 200, lh)));        // comment
    EXPECT_TRUE(hasColour(image, 0x986801, QRect(40, lh, 60, lh)));        // key
    EXPECT_TRUE(hasColour(image, 0x50A14F, QRect(80, lh, 200, lh)));       // string
    EXPECT_TRUE(hasColour(image, 0x0184BB, QRect(80, 2 * lh, 200, lh)));   // literal
    EXPECT_FALSE(hasColour(image, 0x50A14F, QRect(40, 2 * lh, 400, lh)));
}

TEST(CodeView, TypingUndoAndReadOnly)
{
    CodeView view;
    view.setSize({400, 300});
    view.setText(QStringLiteral("a: 1"));
    view.clearHistory();
    EXPECT_FALSE(view.canUndo());
    view.setCursorPosition(4);
    QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QCoreApplication::sendEvent(&view, &two);
    EXPECT_EQ(view.text(), QStringLiteral("a: 12"));
    EXPECT_TRUE(view.canUndo());
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    QCoreApplication::sendEvent(&view, &undo);
    EXPECT_EQ(view.text(), QStringLiteral("a: 1"));

    view.setText(QStringLiteral("b: 2"));
    EXPECT_EQ(view.cursorPosition(), 0);
    view.undo(); // a whole-text replacement is one step
    EXPECT_EQ(view.text(), QStringLiteral("a: 1"));

    view.setReadOnly(true);
    QCoreApplication::sendEvent(&view, &two);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &back);
    EXPECT_EQ(view.text(), QStringLiteral("a: 1"));
    EXPECT_EQ(view.findCount(QStringLiteral("A"), false, false), 1);
    EXPECT_EQ(view.findCount(QStringLiteral("A"), true, false), 0);
}
