// The painted code view: only the lines on screen are drawn, a 2 MB profile scrolls from
// top to bottom, typing goes through the undo stack and read-only refuses it.
#include "widgets/editor/code_view.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QThread>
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

void key(CodeView &view, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(&view, &press);
}

void type(CodeView &view, const QString &text)
{
    for (const QChar c : text)
        key(view, c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// The first x (left to right) in row y whose colour is `rgb`, or -1.
int firstX(const QImage &image, int y, QRgb rgb)
{
    for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
            return x;
    return -1;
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
    EXPECT_TRUE(hasColour(image, 0x383A42, QRect(0, 0, 40, lh)));          // the caret line number
    EXPECT_TRUE(hasColour(image, 0x9D9D9F, QRect(0, lh, 40, lh)));         // other line numbers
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

    view.replaceText(QStringLiteral("b: 2"));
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

TEST(CodeView, LoadingIsNotUndoableAndTheFontResolves)
{
    CodeView view;
    view.setSize({400, 300});
    view.setText(QStringLiteral("a: 1"));
    EXPECT_FALSE(view.canUndo());
    EXPECT_FALSE(view.modified());
    type(view, QStringLiteral("x"));
    EXPECT_TRUE(view.modified());
    view.setText(QStringLiteral("b: 2")); // the owner's text arrives: no way back to "a: 1"
    EXPECT_FALSE(view.canUndo());
    EXPECT_EQ(view.text(), QStringLiteral("b: 2"));
    EXPECT_EQ(view.fontFamily(), QStringLiteral("JetBrains Mono"));
}

TEST(CodeView, UndoGroups)
{
    CodeView view;
    view.setSize({400, 300});
    view.setText(QStringLiteral("a: 1\n"));
    view.setCursorPosition(4);
    type(view, QStringLiteral("234")); // a typed run is one step
    type(view, QStringLiteral("\n"));   // a new line starts another
    type(view, QStringLiteral("b: 5"));
    EXPECT_EQ(view.text(), QStringLiteral("a: 1234\nb: 5\n"));
    view.undo();
    EXPECT_EQ(view.text(), QStringLiteral("a: 1234\n\n"));
    view.undo();
    view.undo();
    EXPECT_EQ(view.text(), QStringLiteral("a: 1\n"));
    EXPECT_FALSE(view.canUndo());
    view.redo();
    EXPECT_EQ(view.text(), QStringLiteral("a: 1234\n"));

    // Typing over a selection, a paste and a replace-all are one step each.
    view.select(0, 1);
    type(view, QStringLiteral("c"));
    EXPECT_EQ(view.text(), QStringLiteral("c: 1234\n"));
    view.undo();
    EXPECT_EQ(view.text(), QStringLiteral("a: 1234\n"));
    QGuiApplication::clipboard()->setText(QStringLiteral("k: v\r\nl: w"));
    view.select(0, 7);
    view.paste();
    EXPECT_EQ(view.text(), QStringLiteral("k: v\nl: w\n"));
    view.setFindPattern(QStringLiteral(": "));
    EXPECT_EQ(view.replaceAll(QStringLiteral("=")), 2);
    EXPECT_EQ(view.text(), QStringLiteral("k=v\nl=w\n"));
    view.undo();
    EXPECT_EQ(view.text(), QStringLiteral("k: v\nl: w\n"));
    view.undo();
    EXPECT_EQ(view.text(), QStringLiteral("a: 1234\n"));
}

TEST(CodeView, SelectionWithKeysAndMouseAndTheClipboard)
{
    CodeView view;
    view.setSize({600, 300});
    view.setText(QStringLiteral("name: alpha-1\nport: 80\n"));
    view.setCursorPosition(6);
    key(view, Qt::Key_Right, Qt::ShiftModifier);
    key(view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), QStringLiteral("al"));
    key(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), QStringLiteral("alpha-1\nport: 80"));
    key(view, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), QStringLiteral("alpha-1\n"));
    key(view, Qt::Key_Left); // collapses to the start
    EXPECT_EQ(view.cursorPosition(), 6);
    EXPECT_TRUE(view.selectedText().isEmpty());

    // A double click selects the word under the pointer.
    const QRectF at = view.positionRect(8);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at.center() + QPointF(1, 0), view.mapToScene(at.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &twice);
    EXPECT_EQ(view.selectedText(), QStringLiteral("alpha"));
    // A press and a drag select the characters between.
    const QPointF from = view.positionRect(14).topLeft() + QPointF(0, 2);
    const QPointF to = view.positionRect(18).topLeft() + QPointF(0, 2);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &move);
    QCoreApplication::sendEvent(&view, &release);
    EXPECT_EQ(view.selectedText(), QStringLiteral("port"));

    key(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("port"));
    key(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("name: alpha-1\n: 80\n"));
    key(view, Qt::Key_End);
    key(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("name: alpha-1\n: 80port\n"));
    key(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(view.allSelected());
    EXPECT_EQ(view.selectedText(), view.text());

    // Read-only: selection and copy work, edits do not.
    view.setReadOnly(true);
    view.select(0, 4);
    view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("name"));
    const QString before = view.text();
    view.cut();
    view.paste();
    key(view, Qt::Key_Backspace);
    type(view, QStringLiteral("z"));
    EXPECT_FALSE(view.insertText(QStringLiteral("y")));
    EXPECT_EQ(view.text(), before);
    EXPECT_EQ(view.selectedText(), QStringLiteral("name"));
    view.setFindPattern(QStringLiteral("name"));
    EXPECT_EQ(view.replaceAll(QStringLiteral("x")), -1);
    EXPECT_EQ(view.text(), before);
}

TEST(CodeView, FindNavigatesAndReplaces)
{
    CodeView view;
    view.setSize({600, 300});
    view.setText(QStringLiteral("- name: HK-1\n- name: hk-2\n- name: JP\nrules:\n  - MATCH,hk\n"));
    EXPECT_EQ(view.currentMatch(), -1);
    view.setFindPattern(QStringLiteral("hk"));
    EXPECT_EQ(view.matchCount(), 3);
    EXPECT_EQ(view.currentMatch(), 0);
    EXPECT_EQ(view.selectedText(), QStringLiteral("HK"));
    view.findNext();
    view.findNext();
    EXPECT_EQ(view.currentMatch(), 2);
    view.findNext(); // wraps around
    EXPECT_EQ(view.currentMatch(), 0);
    view.findPrevious();
    EXPECT_EQ(view.currentMatch(), 2);
    view.setFindCaseSensitive(true);
    EXPECT_EQ(view.matchCount(), 2);
    view.setFindRegex(true);
    view.setFindPattern(QStringLiteral("(JP)\\n(rules)"));
    EXPECT_EQ(view.matchCount(), 1);
    EXPECT_EQ(view.selectedText(), QStringLiteral("JP\nrules"));
    view.setFindPattern(QStringLiteral("(unclosed"));
    EXPECT_EQ(view.matchCount(), 0);
    EXPECT_FALSE(view.findError().isEmpty());

    view.setFindRegex(false);
    view.setFindCaseSensitive(false);
    view.setFindPattern(QStringLiteral("hk"));
    EXPECT_EQ(view.replaceAll(QStringLiteral("SG")), 3);
    EXPECT_EQ(view.matchCount(), 0);
    // Edits re-run the search once the event loop turns.
    view.setCursorPosition(0);
    type(view, QStringLiteral("hk "));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.matchCount(), 1);
}

TEST(CodeView, PaintsMatchesSelectionAndScrollsSideways)
{
    CodeView view;
    view.setSize({480, 200});
    view.setLanguage(QStringLiteral("yaml"));
    const QString longLine = QStringLiteral("key: ") + QString(300, QLatin1Char('x')) + QStringLiteral("END");
    view.setText(QStringLiteral("a: HK\nb: JP\n") + longLine + QStringLiteral("\n"));
    view.setFindPattern(QStringLiteral("HK\nb"));  // a match spanning two lines
    view.setCursorPosition(0);                        // the current match stays, unselected
    QImage image = render(view);
    image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/code_view_find.png"));
    const int lh = static_cast<int>(view.lineHeight());
    const int band1 = firstX(image, lh / 2, 0xF2C94C);
    const int band2 = firstX(image, lh + lh / 2, 0xF2C94C);
    // Line 1 from "HK" on; line 2 from the start of the text.
    EXPECT_NEAR(band1, view.positionRect(3).x(), 1.5);
    EXPECT_NEAR(band2, view.textLeft(), 1.5);
    EXPECT_EQ(firstX(image, 2 * lh + lh / 2, 0xF2C94C), -1);
    // The gutter: line numbers in grey, the caret's line darker, on the editor's background.
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFAFAFAu);
    EXPECT_TRUE(hasColour(image, 0x383A42, QRect(0, 0, static_cast<int>(view.gutterWidth()), lh)));
    EXPECT_TRUE(hasColour(image, 0x9D9D9F, QRect(0, lh, static_cast<int>(view.gutterWidth()), lh)));

    view.setFindPattern(QString());
    view.select(6, 8); // "b:"
    image = render(view);
    EXPECT_NEAR(firstX(image, lh + lh / 2, 0xE5E5E6), view.textLeft(), 1.5);

    // The long line is cut at the right edge until the view scrolls to its end.
    EXPECT_GT(view.contentWidth(), 300 * 5);
    view.setCursorPosition(2 * 6 + static_cast<int>(longLine.size()));
    view.forceActiveFocus();
    key(view, Qt::Key_End);
    EXPECT_GT(view.contentX(), 0);
    EXPECT_LE(view.positionRect(view.cursorPosition()).x(), view.width());
    EXPECT_GE(view.positionRect(view.cursorPosition()).x(), view.textLeft());
    view.select(0, 0); // the caret leaves the long line without scrolling back
    image = render(view);
    image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/code_view_scrolled.png"));
    // Scrolled text never shows over the line numbers.
    EXPECT_TRUE(hasColour(image, 0x383A42, QRect(static_cast<int>(view.textLeft()), 2 * lh, 100, lh)));
    EXPECT_FALSE(hasColour(image, 0x383A42, QRect(0, 2 * lh, static_cast<int>(view.gutterWidth()) - 1, lh)));
    key(view, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(view.contentX(), 0);
}

TEST(CodeView, InputMethodComposition)
{
    CodeView view;
    view.setSize({400, 200});
    view.setText(QStringLiteral("name: \n"));
    view.setCursorPosition(6);
    QInputMethodEvent preedit(QStringLiteral("zhong"), {});
    QCoreApplication::sendEvent(&view, &preedit);
    EXPECT_EQ(view.text(), QStringLiteral("name: \n")); // composing text is not yet the document's
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中文"));
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_EQ(view.text(), QStringLiteral("name: 中文\n"));
    EXPECT_EQ(view.cursorPosition(), 8);
    EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("name: 中文"));
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 8);
    EXPECT_TRUE(view.inputMethodQuery(Qt::ImEnabled).toBool());
    view.setReadOnly(true);
    EXPECT_FALSE(view.inputMethodQuery(Qt::ImEnabled).toBool());
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_EQ(view.text(), QStringLiteral("name: 中文\n"));
}

TEST(CodeView, FoldsByIndentation)
{
    CodeView view;
    view.setSize({400, 400});
    view.setLanguage(QStringLiteral("yaml"));
    // Lines:        0         1              2           3       4         5        6
    view.setText(QStringLiteral("proxies:\n  - name: a\n    port: 1\n\n  - name: b\nrules:\n  - MATCH\n"));
    EXPECT_TRUE(view.isFoldable(0));
    EXPECT_TRUE(view.isFoldable(1));
    EXPECT_FALSE(view.isFoldable(2));
    EXPECT_FALSE(view.isFoldable(3)); // blank
    EXPECT_FALSE(view.isFoldable(4));
    EXPECT_TRUE(view.isFoldable(5));
    const int before = view.visibleLineCount();

    view.toggleFold(1); // hides line 2
    EXPECT_EQ(view.visibleLineCount(), before - 1);
    view.toggleFold(0); // hides 1..4 and absorbs the inner fold
    EXPECT_EQ(view.visibleLineCount(), before - 4);
    EXPECT_FALSE(view.isFolded(1));
    render(view);
    EXPECT_EQ(view.lastPainted().first, 0);
    EXPECT_EQ(view.positionAt(view.textLeft() + 1, view.lineHeight() * 1.5),
              view.text().indexOf(QStringLiteral("rules"))); // row 1 is line 5 now
    EXPECT_DOUBLE_EQ(view.contentHeight(), view.visibleLineCount() * view.lineHeight());

    // Down from line 0 lands on line 5; moving the caret into a folded block opens it.
    view.setCursorPosition(0);
    key(view, Qt::Key_Down);
    EXPECT_EQ(view.cursorPosition(), view.text().indexOf(QStringLiteral("rules")));
    view.setCursorPosition(view.text().indexOf(QStringLiteral("port")));
    key(view, Qt::Key_Right);
    EXPECT_FALSE(view.isFolded(0));
    EXPECT_EQ(view.visibleLineCount(), before);

    // A click on the indicator column folds; an edit that adds a line opens every fold.
    const QPointF indicator(view.gutterWidth() - 10, view.lineHeight() * 5.5);
    QMouseEvent press(QEvent::MouseButtonPress, indicator, indicator, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_TRUE(view.isFolded(5));
    view.setCursorPosition(0);
    type(view, QStringLiteral("\n"));
    EXPECT_FALSE(view.isFolded(5));
    EXPECT_EQ(view.visibleLineCount(), view.lineCount());
}

TEST(CodeView, ALargeTextShowsAtOnceAndNothingIsLostBeforeItsDocumentIsReady)
{
    const QString text = generatedProfile(512 * 1024);
    CodeView view;
    view.setSize({800, 600});
    view.setLanguage(QStringLiteral("yaml"));
    view.setText(text);
    ASSERT_TRUE(view.model().loading());
    EXPECT_EQ(view.text(), text); // a save now writes the whole text
    EXPECT_FALSE(view.modified());
    EXPECT_EQ(view.lineCount(), text.count(QLatin1Char('\n')) + 1);
    EXPECT_DOUBLE_EQ(view.contentHeight(), view.lineCount() * view.lineHeight());

    // Painting never waits: the top, and the end far past the shown lines, look as they
    // will once the whole document is there.
    const QImage top = render(view);
    view.setContentY(view.contentHeight());
    const QImage end = render(view);
    EXPECT_EQ(view.lastPainted().last, view.lineCount() - 1);
    view.setFindPattern(QStringLiteral("node-2000\""));
    EXPECT_EQ(view.matchCount(), 1);
    const QImage found = render(view);
    ASSERT_TRUE(view.model().loading());
    view.setFindPattern(QString());

    // The worker's document is taken over from the event loop.
    for (int i = 0; i < 500 && view.model().loading(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_FALSE(view.model().loading());
    EXPECT_EQ(view.text(), text);
    EXPECT_FALSE(view.modified());
    EXPECT_FALSE(view.canUndo());
    view.setCursorPosition(0);
    view.setContentY(view.contentHeight());
    EXPECT_EQ(render(view), end);
    view.setFindPattern(QStringLiteral("node-2000\""));
    EXPECT_EQ(render(view), found);
    view.setFindPattern(QString());
    view.setCursorPosition(0);
    view.setContentY(0);
    EXPECT_EQ(render(view), top);

    // Typing at both ends and a replace-all before the document is ready.
    view.setText(QString());
    view.setText(text);
    ASSERT_TRUE(view.model().loading());
    type(view, QStringLiteral("ab"));
    key(view, Qt::Key_End, Qt::ControlModifier);
    type(view, QStringLiteral("z"));
    EXPECT_EQ(view.text(), QStringLiteral("ab") + text + QStringLiteral("z"));
    EXPECT_TRUE(view.modified());
    view.undo();
    view.undo();
    EXPECT_EQ(view.text(), text);
    EXPECT_FALSE(view.canUndo());

    view.setText(QString());
    view.setText(text);
    view.setFindPattern(QStringLiteral("generated"));
    const int count = view.replaceAll(QStringLiteral("made"));
    EXPECT_GT(count, 1000);
    EXPECT_EQ(view.text(), QString(text).replace(QStringLiteral("generated"), QStringLiteral("made")));
    EXPECT_EQ(view.matchCount(), 0);
    view.undo();
    QCoreApplication::processEvents(); // the search runs again after the change
    EXPECT_EQ(view.text(), text);
    EXPECT_EQ(view.matchCount(), count);
}
