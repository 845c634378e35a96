// The editing model: find (plain, case, regular expression, across lines), replace-all
// and whole-text replacement as single undo steps, and read-only refusals.
#include "widgets/editor/code_document.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel::widgets::editor;

namespace {
QString q(const char *s) { return QString::fromUtf8(s); }
} // namespace

TEST(CodeDocument, Find)
{
    CodeDocument doc(q("proxies:\n  - name: HK\n  - name: hk\nrules:\n  - MATCH,hk"));
    struct Case {
        FindOptions options;
        QList<TextMatch> expected;
    };
    const Case cases[] = {
        {{q("hk"), false, false}, {{19, 2}, {32, 2}, {52, 2}}},
        {{q("hk"), true, false}, {{32, 2}, {52, 2}}},
        {{q("name: [A-Z]+$"), true, true}, {{13, 8}}},
        {{q("hk\nrules"), false, false}, {{32, 8}}},           // plain text spanning a line break
        {{q("hk\\s+^rules"), false, true}, {{32, 8}}},         // an expression spanning lines
        {{q("^\\s+-"), false, true}, {{9, 3}, {22, 3}, {42, 3}}},
        {{q("."), false, false}, {}},                          // plain: the dot is literal
        {{q(""), false, true}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(doc.find(c.options), c.expected) << c.options.pattern.toStdString();

    QString error;
    EXPECT_TRUE(doc.find({q("(unclosed"), false, true}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(CodeDocument, ReplaceAllIsOneUndoStep)
{
    const QString original = q("a: 1\nb: 2\nc: 3");
    CodeDocument doc(original);
    EXPECT_FALSE(doc.canUndo()); // the opening text cannot be undone
    doc.insert(0, q("x"));
    const QString edited = doc.text();
    EXPECT_EQ(doc.replaceAll({q("(\\w): (\\d)"), false, true}, q("\\2=\\1")), 3);
    EXPECT_EQ(doc.text(), q("x1=a\n2=b\n3=c"));
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.text(), edited);
    EXPECT_TRUE(doc.redo());
    EXPECT_EQ(doc.text(), q("x1=a\n2=b\n3=c"));
    EXPECT_EQ(doc.replaceAll({q("zzz"), false, false}, q("y")), 0);
    EXPECT_EQ(doc.replaceAll({q("(bad"), false, true}, q("y")), -1);

    doc.replaceAllText(q("fresh\ntext"));
    EXPECT_EQ(doc.text(), q("fresh\ntext"));
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.text(), q("x1=a\n2=b\n3=c"));
    doc.replaceAllText(q("loaded"));
    doc.clearHistory();
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.undo());
}

TEST(CodeDocument, ReadOnlyRefusesUserEdits)
{
    CodeDocument doc(q("a: 1"));
    doc.insert(4, q("0"));
    doc.setReadOnly(true);
    EXPECT_FALSE(doc.insert(0, q("x")));
    EXPECT_FALSE(doc.remove(0, 1));
    EXPECT_EQ(doc.replaceAll({q("a"), false, false}, q("b")), -1);
    EXPECT_FALSE(doc.undo());
    EXPECT_EQ(doc.text(), q("a: 10"));
    // The page still loads text into a read-only preview.
    doc.replaceAllText(q("b: 2"));
    EXPECT_EQ(doc.text(), q("b: 2"));
    doc.setReadOnly(false);
    EXPECT_FALSE(doc.insert(99, q("x")));
    EXPECT_FALSE(doc.remove(3, 5));
    EXPECT_TRUE(doc.remove(3, 1));
    EXPECT_EQ(doc.text(), q("b: "));
}

TEST(CodeDocument, LoadLeavesNoHistoryAndRangesAreOneStep)
{
    CodeDocument doc(q("a: 1"));
    doc.insert(4, q("0"));
    doc.load(q("fresh: true\nnext: 2"));
    EXPECT_FALSE(doc.canUndo()); // a load cannot be undone into the old text
    EXPECT_EQ(doc.text(), q("fresh: true\nnext: 2"));

    EXPECT_TRUE(doc.replaceRange(7, 4, q("false\nmore: 3")));
    EXPECT_EQ(doc.text(), q("fresh: false\nmore: 3\nnext: 2"));
    int position = -1;
    EXPECT_TRUE(doc.undo(&position));
    EXPECT_EQ(doc.text(), q("fresh: true\nnext: 2"));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.replaceRange(15, 99, q("x"))); // past the end
}

namespace {

// Lines "key-N: N" so that every line differs and positions are easy to check.
QString numberedLines(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral("key-%1: %1\n").arg(i);
    return out;
}

} // namespace

TEST(CodeDocument, LargeLoadShowsItsFirstLinesAndEditsTheWholeText)
{
    const QString text = numberedLines(3 * CodeDocument::kBackgroundLoadLines);
    const int lines = 3 * CodeDocument::kBackgroundLoadLines + 1; // the empty line after the last break
    const auto lineStart = [&](int line) {
        return static_cast<int>(text.indexOf(QStringLiteral("key-%1:").arg(line)));
    };

    // Every step runs before the worker's document is taken over.
    struct Case {
        const char *name;
        std::function<void(CodeDocument &)> edit;
        QString expected;
    };
    const int late = lines - 10;
    const Case cases[] = {
        {"insert at the start", [](CodeDocument &d) { EXPECT_TRUE(d.insert(0, q("x"))); }, q("x") + text},
        {"insert at the end", [&](CodeDocument &d) { EXPECT_TRUE(d.insert(d.length(), q("y"))); }, text + q("y")},
        {"remove a late line", [&](CodeDocument &d) { EXPECT_TRUE(d.remove(lineStart(late), 11)); },
         QString(text).remove(lineStart(late), 11)},
        {"replace all", [](CodeDocument &d) { EXPECT_EQ(d.replaceAll({q("key-"), true, false}, q("k")), 3 * CodeDocument::kBackgroundLoadLines); },
         QString(text).replace(q("key-"), q("k"))},
        {"replace a whole text", [](CodeDocument &d) { d.replaceAllText(q("new")); }, q("new")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CodeDocument doc;
        doc.load(text);
        ASSERT_TRUE(doc.loading());
        EXPECT_EQ(doc.text(), text); // what a save would write
        EXPECT_EQ(doc.length(), text.size());
        EXPECT_EQ(doc.lineCount(), lines);
        EXPECT_FALSE(doc.canUndo());
        EXPECT_EQ(doc.shownDocument()->blockCount(), CodeDocument::kShownLines);
        // Lines from the shown document and from the loaded text, alike and without waiting.
        const CodeDocument::Line early = doc.shownLine(7);
        EXPECT_TRUE(early.block.isValid());
        EXPECT_EQ(early.text, q("key-7: 7"));
        EXPECT_EQ(early.position, lineStart(7));
        const CodeDocument::Line far = doc.shownLine(late);
        EXPECT_FALSE(far.block.isValid());
        EXPECT_EQ(far.text, QStringLiteral("key-%1: %1").arg(late));
        EXPECT_EQ(far.position, lineStart(late));
        EXPECT_EQ(doc.shownLine(lines - 1).text, QString());
        EXPECT_EQ(doc.shownLine(lines).number, -1);
        EXPECT_EQ(doc.shownLineOf(lineStart(late) + 3), late);
        EXPECT_EQ(doc.shownLineOf(lineStart(12)), 12);
        EXPECT_EQ(doc.findBlockByNumber(12).text(), q("key-12: 12"));
        EXPECT_EQ(doc.find({q("key-4095:"), true, false}), (QList<TextMatch>{{lineStart(4095), 9}}));
        ASSERT_TRUE(doc.loading()); // nothing so far needed the whole document

        c.edit(doc);
        EXPECT_FALSE(doc.loading());
        EXPECT_EQ(doc.text(), c.expected);
        EXPECT_EQ(doc.length(), c.expected.size());
        EXPECT_EQ(doc.lineCount(), doc.document()->blockCount());
        EXPECT_TRUE(doc.undo());
        EXPECT_EQ(doc.text(), text);
        EXPECT_FALSE(doc.canUndo()); // the load itself is not undoable
    }

    // A document dropped while its text is being built, and a load replaced by another.
    for (int i = 0; i < 3; ++i) {
        CodeDocument dropped;
        dropped.load(text);
    }
    CodeDocument doc;
    doc.load(text);
    doc.load(q("small"));
    EXPECT_FALSE(doc.loading());
    EXPECT_EQ(doc.text(), q("small"));
    doc.load(text);
    doc.finishLoading();
    EXPECT_FALSE(doc.loading());
    EXPECT_EQ(doc.text(), text);
    EXPECT_EQ(doc.document()->blockCount(), lines);

    // Line breaks the document rewrites: such a text goes in at once, read back as the
    // document gives it.
    doc.load(QString(text).replace(q("\n"), q("\r\n")));
    EXPECT_FALSE(doc.loading());
    EXPECT_EQ(doc.text(), text);
}

TEST(CodeDocument, WholeTextReplacementsUndoByDocument)
{
    CodeDocument doc(q("a"));
    int swaps = 0;
    doc.setDocumentSwapped([&](bool textChanged) { swaps += textChanged ? 1 : 0; });
    doc.insert(1, q("1"));
    doc.replaceAllText(q("b"));
    EXPECT_EQ(swaps, 1);
    doc.insert(1, q("2"));
    const QStringList back = {q("b"), q("a1"), q("a")};
    for (const QString &expected : back) {
        EXPECT_TRUE(doc.undo());
        EXPECT_EQ(doc.text(), expected);
    }
    EXPECT_FALSE(doc.canUndo());
    const QStringList forward = {q("a1"), q("b"), q("b2")};
    for (const QString &expected : forward) {
        EXPECT_TRUE(doc.redo());
        EXPECT_EQ(doc.text(), expected);
    }
    EXPECT_FALSE(doc.canRedo());
    EXPECT_EQ(swaps, 3);

    // An edit after going back drops the replacements ahead of it.
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.text(), q("a1"));
    doc.insert(0, q("z"));
    EXPECT_FALSE(doc.canRedo());
    EXPECT_FALSE(doc.redo());
    EXPECT_EQ(doc.text(), q("za1"));

    // Only the last few replaced documents are kept.
    for (int i = 0; i < CodeDocument::kKeptDocuments + 2; ++i)
        doc.replaceAllText(QString::number(i));
    int undone = 0;
    while (doc.undo())
        ++undone;
    EXPECT_EQ(undone, CodeDocument::kKeptDocuments);
    EXPECT_EQ(doc.text(), QString::number(1));
    doc.clearHistory();
    EXPECT_FALSE(doc.canRedo());
}
