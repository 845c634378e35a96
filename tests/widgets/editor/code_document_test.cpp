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
