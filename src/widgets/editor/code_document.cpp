#include "widgets/editor/code_document.h"

#include "common/worker_task.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QRegularExpression>
#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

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

std::unique_ptr<QTextDocument> newDocument()
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc.get()));
    return doc;
}

// Fills an empty document without undo steps, in slices so that a dropped load stops
// early. False when it was cancelled.
bool fill(QTextDocument *doc, const QString &text, const std::atomic<bool> *cancelled)
{
    constexpr qsizetype kSlice = 64 * 1024;
    doc->setUndoRedoEnabled(false);
    {
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        for (qsizetype from = 0; from < text.size();) {
            if (cancelled && cancelled->load(std::memory_order_relaxed)) {
                cursor.endEditBlock();
                return false;
            }
            qsizetype to = std::min(text.size(), from + kSlice);
            if (to < text.size()) {
                const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), to);
                to = lineEnd < 0 ? text.size() : lineEnd + 1;
            }
            cursor.insertText(text.mid(from, to - from));
            from = to;
        }
        cursor.endEditBlock();
    }
    doc->setUndoRedoEnabled(true); // re-enabling starts from an empty history
    return true;
}

// Characters the document turns into something else (line breaks it merges or adds, a
// no-break space it reads back as a space): a text with any of them goes in at once on
// this thread, so that the loaded text and the document never disagree about positions.
bool documentRewrites(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case 0x00A0:
    case 0x2028:
    case 0x2029:
    case 0xFDD0:
    case 0xFDD1: return true;
    default: return false;
    }
}

} // namespace

// Shared by a load and its worker. The worker claims it (pending -> running) before it
// starts; a caller that cannot wait for a pool that has not started it claims it itself.
struct CodeDocument::Build {
    enum State { pending, running, claimed, done };
    std::atomic<int> state{pending};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable finished;
    std::unique_ptr<QTextDocument> result; // under `mutex`; lives in the owner's thread
    std::function<void()> onReady;         // used in the owner's thread only

    ~Build()
    {
        // A document built for a dropped load may be released in the worker's thread
        // while it already belongs to the owner's: let its own thread delete it.
        if (result)
            result.release()->deleteLater();
    }

    static void run(const std::shared_ptr<Build> &build, const QString &text, QThread *owner)
    {
        int expected = pending;
        if (!build->state.compare_exchange_strong(expected, running))
            return;
        std::unique_ptr<QTextDocument> doc;
        try {
            doc = newDocument();
            if (fill(doc.get(), text, &build->cancelled))
                doc->moveToThread(owner);
            else
                doc.reset();
        } catch (...) {
            doc.reset(); // the owner builds it itself
        }
        {
            std::lock_guard lock(build->mutex);
            build->result = std::move(doc);
            build->state = done;
        }
        build->finished.notify_all();
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [build] {
                    // A copy: taking the document over clears the owner's callback.
                    if (const std::function<void()> ready = build->onReady)
                        ready();
                },
                Qt::QueuedConnection);
    }
};

CodeDocument::CodeDocument(const QString &text) : m_doc(newDocument())
{
    m_doc->setUndoRedoEnabled(false);
    m_doc->setPlainText(text);
    m_doc->setUndoRedoEnabled(true);
}

CodeDocument::~CodeDocument()
{
    cancelBuild();
}

void CodeDocument::cancelBuild()
{
    if (!m_build)
        return;
    m_build->cancelled = true;
    m_build->onReady = nullptr;
    m_build.reset();
    m_head.reset();
    m_source.clear();
    m_lineStarts.clear();
}

void CodeDocument::load(const QString &text)
{
    cancelBuild();
    m_undone.clear();
    m_redone.clear();

    std::vector<int> starts{0};
    bool plain = true;
    const QChar *chars = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n && plain; ++i) {
        if (chars[i] == QLatin1Char('\n'))
            starts.push_back(static_cast<int>(i + 1));
        else if (documentRewrites(chars[i]))
            plain = false;
    }
    if (!plain || starts.size() <= static_cast<std::size_t>(kBackgroundLoadLines)) {
        if (!m_doc) { // the dropped load had taken it
            m_doc = newDocument();
            if (m_onSwap)
                m_onSwap(false);
        }
        m_doc->setUndoRedoEnabled(false);
        m_doc->setPlainText(text);
        m_doc->setUndoRedoEnabled(true); // re-enabling starts from an empty history
        return;
    }

    m_source = text;
    m_lineStarts = std::move(starts);
    m_head = newDocument();
    m_head->setUndoRedoEnabled(false);
    m_head->setPlainText(text.left(m_lineStarts[kShownLines] - 1)); // without the last line break
    m_doc.reset();
    m_build = std::make_shared<Build>();
    m_build->onReady = [this] { finishLoading(); };
    std::shared_ptr<Build> build = m_build;
    QThread *owner = QThread::currentThread();
    common::runInWorker([build, text, owner] { Build::run(build, text, owner); });
}

void CodeDocument::finishLoading() const
{
    if (!m_head)
        return;
    std::unique_ptr<QTextDocument> doc;
    int expected = Build::pending;
    if (!m_build->state.compare_exchange_strong(expected, Build::claimed)) {
        std::unique_lock lock(m_build->mutex);
        m_build->finished.wait(lock, [this] { return m_build->state == Build::done; });
        doc = std::move(m_build->result);
    }
    if (!doc) { // the pool had not started it, or it failed
        doc = newDocument();
        fill(doc.get(), m_source, nullptr);
    }
    m_build->onReady = nullptr;
    m_build.reset();
    m_head.reset();
    m_source.clear();
    m_lineStarts.clear();
    m_doc = std::move(doc);
    if (m_onSwap)
        m_onSwap(false);
}

QTextDocument *CodeDocument::document() const
{
    finishLoading();
    return m_doc.get();
}

QTextDocument *CodeDocument::shownDocument() const
{
    return m_head ? m_head.get() : m_doc.get();
}

QString CodeDocument::text() const
{
    return m_head ? m_source : m_doc->toPlainText();
}

int CodeDocument::length() const
{
    return m_head ? static_cast<int>(m_source.size()) : m_doc->characterCount() - 1;
}

int CodeDocument::lineCount() const
{
    return m_head ? static_cast<int>(m_lineStarts.size()) : m_doc->blockCount();
}

QTextBlock CodeDocument::findBlock(int position) const
{
    if (m_head && position < m_head->characterCount())
        return m_head->findBlock(position);
    return document()->findBlock(position);
}

QTextBlock CodeDocument::findBlockByNumber(int line) const
{
    if (m_head && line < m_head->blockCount())
        return m_head->findBlockByNumber(line);
    return document()->findBlockByNumber(line);
}

CodeDocument::Line CodeDocument::shownLine(int line) const
{
    const QTextDocument *shown = shownDocument();
    if (!m_head || line < shown->blockCount()) {
        const QTextBlock block = shown->findBlockByNumber(line);
        if (!block.isValid())
            return {};
        return {block.blockNumber(), block.position(), block.text(), block};
    }
    if (line < 0 || line >= lineCount())
        return {};
    const int start = m_lineStarts[static_cast<std::size_t>(line)];
    const int end = line + 1 < lineCount() ? m_lineStarts[static_cast<std::size_t>(line) + 1] - 1
                                           : static_cast<int>(m_source.size());
    return {line, start, m_source.mid(start, end - start), {}};
}

int CodeDocument::shownLineOf(int position) const
{
    if (!m_head || position < m_head->characterCount())
        return shownDocument()->findBlock(position).blockNumber();
    const auto it = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), position);
    return static_cast<int>(it - m_lineStarts.cbegin()) - 1;
}

QTextDocument *CodeDocument::editable()
{
    QTextDocument *doc = document();
    m_redone.clear(); // an edit drops what was undone past a whole-text replacement
    return doc;
}

void CodeDocument::swapTo(std::unique_ptr<QTextDocument> doc, bool textChanged)
{
    m_doc = std::move(doc);
    if (m_onSwap)
        m_onSwap(textChanged);
}

void CodeDocument::replaceAllText(const QString &text)
{
    // A fresh document is filled as fast as a load; editing the old one in place would
    // keep its whole text in the undo stack and take as long again to undo.
    QTextDocument *current = editable();
    current->clearUndoRedoStacks(QTextDocument::RedoStack);
    auto doc = newDocument();
    fill(doc.get(), text, nullptr);
    m_undone.push_back(std::move(m_doc));
    while (m_undone.size() > static_cast<std::size_t>(kKeptDocuments))
        m_undone.pop_front();
    swapTo(std::move(doc), true);
}

void CodeDocument::clearHistory()
{
    m_undone.clear();
    m_redone.clear();
    if (!m_head)
        m_doc->clearUndoRedoStacks();
}

bool CodeDocument::canUndo() const
{
    return !m_head && (m_doc->isUndoAvailable() || !m_undone.empty());
}

bool CodeDocument::canRedo() const
{
    return !m_head && (m_doc->isRedoAvailable() || !m_redone.empty());
}

bool CodeDocument::replaceRange(int position, int length, const QString &text)
{
    if (m_readOnly || position < 0 || length < 0 || position + length > this->length())
        return false;
    if (length == 0 && text.isEmpty())
        return true;
    QTextCursor cursor(editable());
    cursor.beginEditBlock();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    cursor.endEditBlock();
    return true;
}

bool CodeDocument::undo(int *position)
{
    if (m_readOnly || !canUndo())
        return false;
    if (!m_doc->isUndoAvailable()) {
        // Back past a whole-text replacement: the document from before it returns.
        m_redone.push_back(std::move(m_doc));
        auto previous = std::move(m_undone.back());
        m_undone.pop_back();
        swapTo(std::move(previous), true);
        return true;
    }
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
    if (!m_doc->isRedoAvailable()) {
        m_undone.push_back(std::move(m_doc));
        auto next = std::move(m_redone.back());
        m_redone.pop_back();
        swapTo(std::move(next), true);
        return true;
    }
    QTextCursor cursor(m_doc.get());
    m_doc->redo(&cursor);
    if (position)
        *position = cursor.position();
    return true;
}

bool CodeDocument::insert(int position, const QString &text)
{
    if (m_readOnly || position < 0 || position > this->length())
        return false;
    QTextCursor cursor(editable());
    cursor.setPosition(position);
    cursor.insertText(text);
    return true;
}

bool CodeDocument::remove(int position, int length)
{
    // The last position is the document's closing separator and cannot be removed.
    if (m_readOnly || position < 0 || length <= 0 || position + length > this->length())
        return false;
    QTextCursor cursor(editable());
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
    const QString text = this->text();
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
    const QString text = this->text();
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
