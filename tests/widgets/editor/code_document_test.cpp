// The editing model: find (plain, case, regular expression, across lines), replace-all
// and whole-text replacement as single undo steps, and read-only refusals.
#include "widgets/editor/code_document.h"

#include <gtest/gtest.h>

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

TEST(CodeDocument, ReplaceOneMatch)
{
    struct Case {
        FindOptions options;
        TextMatch match;
        const char *replacement;
        int inserted;
        const char *expected;
    };
    const Case cases[] = {
        {{q("hk"), false, false}, {6, 2}, "JP", 2, "name: JP\nname: hk"},
        {{q("(\\w+): (\\w+)$"), false, true}, {9, 8}, "\\2=\\1", 7, "name: HK\nhk=name"},
        {{q("HK\nname"), false, false}, {6, 7}, "", 0, "name: : hk"},           // across a line break
        {{q("hk"), true, false}, {6, 2}, "x", -1, "name: HK\nname: hk"},        // no longer matches there
        {{q("(bad"), false, true}, {0, 2}, "x", -1, "name: HK\nname: hk"},
    };
    for (const auto &c : cases) {
        CodeDocument doc(q("name: HK\nname: hk"));
        EXPECT_EQ(doc.replaceMatch(c.options, c.match, q(c.replacement)), c.inserted) << c.options.pattern.toStdString();
        EXPECT_EQ(doc.text(), q(c.expected)) << c.options.pattern.toStdString();
        if (c.inserted >= 0) {
            EXPECT_TRUE(doc.undo());
            EXPECT_EQ(doc.text(), q("name: HK\nname: hk"));
        }
    }
    CodeDocument readOnly(q("name: HK"));
    readOnly.setReadOnly(true);
    EXPECT_EQ(readOnly.replaceMatch({q("HK"), true, false}, {6, 2}, q("x")), -1);
}
