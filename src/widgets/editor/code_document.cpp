#include "widgets/editor/code_document.h"

#include <QPlainTextDocumentLayout>
#include <QRegularExpression>
#include <QTextCursor>

namespace quorvel::widgets::editor {
namespace {

QRegularExpression expressionFor(const FindOptions &options)
{
    QRegularExpression::PatternOptions flags = QRegularExpression::MultilineOption;
    if (!options.caseSensitive)
        flags |= QRegularExpression::CaseInsensitiveOption;
    const QString pattern = options.regex ? options.pattern : QRegularExpression::escape(options.pattern);
    return QRegularExpression(pattern, flags);
}

QString expand(const QString &replacement, const QRegularExpressionMatch &match)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c == QLatin1Char('\\') && i + 1 < replacement.size()) {
            const QChar next = replacement.at(i + 1);
            if (next.isDigit()) {
                out += match.captured(next.digitValue());
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

CodeDocument::CodeDocument(const QString &text) : m_doc(std::make_unique<QTextDocument>())
{
    m_doc->setDocumentLayout(new QPlainTextDocumentLayout(m_doc.get()));
    m_doc->setUndoRedoEnabled(false);
    m_doc->setPlainText(text);
    m_doc->setUndoRedoEnabled(true);
}

CodeDocument::~CodeDocument() = default;

void CodeDocument::replaceAllText(const QString &text)
{
    QTextCursor cursor(m_doc.get());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

void CodeDocument::load(const QString &text)
{
    m_doc->setUndoRedoEnabled(false);
    m_doc->setPlainText(text);
    m_doc->setUndoRedoEnabled(true); // re-enabling starts from an empty history
}

bool CodeDocument::replaceRange(int position, int length, const QString &text)
{
    if (m_readOnly || position < 0 || length < 0 || position + length > m_doc->characterCount() - 1)
        return false;
    if (length == 0 && text.isEmpty())
        return true;
    QTextCursor cursor(m_doc.get());
    cursor.beginEditBlock();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    cursor.endEditBlock();
    return true;
}

int CodeDocument::replaceMatch(const FindOptions &options, const TextMatch &match, const QString &replacement)
{
    if (m_readOnly || options.pattern.isEmpty() || match.length <= 0)
        return -1;
    const QRegularExpression re = expressionFor(options);
    if (!re.isValid())
        return -1;
    const QString text = m_doc->toPlainText();
    const auto m = re.match(text, match.start, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || m.capturedStart() != match.start || m.capturedLength() != match.length)
        return -1;
    const QString inserted = options.regex ? expand(replacement, m) : replacement;
    replaceRange(match.start, match.length, inserted);
    return static_cast<int>(inserted.size());
}

bool CodeDocument::undo(int *position)
{
    if (m_readOnly || !canUndo())
        return false;
    QTextCursor cursor(m_doc.get());
    m_doc->undo(&cursor);
    if (position)
        *position = cursor.position();
    return true;
}

bool CodeDocument::redo(int *position)
{
    if (m_readOnly || !canRedo())
        return false;
    QTextCursor cursor(m_doc.get());
    m_doc->redo(&cursor);
    if (position)
        *position = cursor.position();
    return true;
}

bool CodeDocument::insert(int position, const QString &text)
{
    if (m_readOnly || position < 0 || position >= m_doc->characterCount())
        return false;
    QTextCursor cursor(m_doc.get());
    cursor.setPosition(position);
    cursor.insertText(text);
    return true;
}

bool CodeDocument::remove(int position, int length)
{
    // The last position is the document's closing separator and cannot be removed.
    if (m_readOnly || position < 0 || length <= 0 || position + length > m_doc->characterCount() - 1)
        return false;
    QTextCursor cursor(m_doc.get());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

QList<TextMatch> CodeDocument::find(const FindOptions &options, QString *error) const
{
    QList<TextMatch> matches;
    if (options.pattern.isEmpty())
        return matches;
    const QRegularExpression re = expressionFor(options);
    if (!re.isValid()) {
        if (error)
            *error = re.errorString();
        return matches;
    }
    const QString text = m_doc->toPlainText();
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() == 0)
            continue; // an empty match (such as ^) selects nothing
        matches.append({static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength())});
    }
    return matches;
}

int CodeDocument::replaceAll(const FindOptions &options, const QString &replacement)
{
    if (m_readOnly || options.pattern.isEmpty())
        return -1;
    const QRegularExpression re = expressionFor(options);
    if (!re.isValid())
        return -1;
    const QString text = m_doc->toPlainText();
    // Build the new text once and swap it in as one step: many small cursor edits on a
    // large document are far slower than one replacement.
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    int count = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() == 0)
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += options.regex ? expand(replacement, m) : replacement;
        last = m.capturedEnd();
        ++count;
    }
    if (count == 0)
        return 0;
    out += QStringView(text).mid(last);
    replaceAllText(out);
    return count;
}

} // namespace quorvel::widgets::editor
