#include "widgets/editor/code_view.h"

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace quorvel::widgets::editor {
namespace {

// Tokens of a block, valid for the block revision and language they were made for.
struct HighlightCache : QTextBlockUserData {
    int revision = -1;
    Language language = Language::none;
    QList<Token> tokens;
};

const QColor kGutterText(0x9D, 0x9D, 0x9F);
const QColor kGutterCurrent(0x38, 0x3A, 0x42);
const QColor kCursor(0x52, 0x6F, 0xFF);
const QColor kSelection(0xE5, 0xE5, 0xE6);
const QColor kMatch(0xF8, 0xE6, 0xA0);
const QColor kCurrentMatch(0xF2, 0xC9, 0x4C);
constexpr qreal kGutterPadding = 8;
constexpr qreal kTextGap = 8;
constexpr qreal kRightPadding = 16;
constexpr qreal kFoldWidth = 20;

int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == QLatin1Char(' ') || line.at(n) == QLatin1Char('\t')))
        ++n;
    return n;
}

bool isBlank(const QString &line)
{
    return indentOf(line) == line.size();
}

// The page asks for the family by its short name; the installed face is called
// "JetBrains Mono". Without the substitution Qt falls back to the system monospace.
void substituteFamily()
{
    static const bool done = [] {
        if (!QFontInfo(QFont(QStringLiteral("JetBrainsMono"))).exactMatch())
            QFont::insertSubstitution(QStringLiteral("JetBrainsMono"), QStringLiteral("JetBrains Mono"));
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

CodeView::CodeView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFlag(ItemAcceptsInputMethod, true);
    setFlag(ItemIsFocusScope, false);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setActiveFocusOnTab(true);
    setClip(false);
    substituteFamily();
    m_font = QFont(QStringLiteral("JetBrainsMono"));
    m_font.setStyleHint(QFont::Monospace);
    m_font.setFixedPitch(true);
    m_font.setPixelSize(16);
    updateMetrics();
    m_doc.setDocumentSwapped([this](bool textChanged) { documentSwapped(textChanged); });
    connectDocument();
}

void CodeView::connectDocument()
{
    for (const QMetaObject::Connection &c : std::as_const(m_docConnections))
        disconnect(c);
    m_docConnections.clear();
    if (m_doc.loading())
        return; // nothing edits the shown lines of a load
    QTextDocument *doc = m_doc.document();
    m_docConnections << connect(doc, &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (m_longestLine >= 0) {
            if (removed > 0) {
                m_longestLine = -1;
            } else {
                const QTextBlock last = m_doc.document()->findBlock(position + added);
                for (QTextBlock b = m_doc.document()->findBlock(position); b.isValid(); b = b.next()) {
                    m_longestLine = std::max(m_longestLine, b.length() - 1);
                    if (b == last)
                        break;
                }
            }
        }
    });
    m_docConnections << connect(doc, &QTextDocument::contentsChanged, this, &CodeView::contentsChanged);
    m_docConnections << connect(doc, &QTextDocument::undoAvailable, this, &CodeView::undoStateChanged);
    m_docConnections << connect(doc, &QTextDocument::redoAvailable, this, &CodeView::undoStateChanged);
}

void CodeView::documentSwapped(bool textChanged)
{
    connectDocument();
    if (textChanged) {
        m_longestLine = -1;
        contentsChanged();
    }
    emit undoStateChanged();
    update();
}

void CodeView::contentsChanged()
{
    if (lineCount() != m_knownLineCount) {
        m_knownLineCount = lineCount();
        if (!m_folds.empty()) {
            m_folds.clear();
            foldsChanged();
        }
    }
    const int end = std::max(0, m_doc.length());
    if (m_cursor > end || m_anchor > end) {
        m_cursor = std::min(m_cursor, end);
        m_anchor = std::min(m_anchor, end);
        emit cursorPositionChanged();
        emit selectionChanged();
    }
    emit textChanged();
    emit contentHeightChanged();
    emit contentWidthChanged();
    setContentY(m_contentY); // keep within the new height
    scheduleFind();
    update();
}

void CodeView::setText(const QString &text)
{
    if (text == m_doc.text() && !canUndo() && !canRedo())
        return;
    m_longestLine = -1;
    m_loaded = text;
    m_folds.clear();
    m_hiddenLines = 0;
    m_doc.load(text);
    if (m_doc.loading())
        contentsChanged(); // the shown lines went in without the document's signals
    emit undoStateChanged();
    select(0, 0);
    setContentY(0);
    setContentX(0);
}

bool CodeView::modified() const
{
    // The length check spares building the whole text on most edits.
    if (m_doc.length() != m_loaded.size())
        return true;
    return m_doc.text() != m_loaded;
}

void CodeView::replaceText(const QString &text)
{
    if (text == m_doc.text())
        return;
    m_doc.replaceAllText(text);
    select(0, 0);
    setContentY(0);
    setContentX(0);
}

void CodeView::setReadOnly(bool readOnly)
{
    if (readOnly == m_doc.readOnly())
        return;
    m_doc.setReadOnly(readOnly);
    m_preedit.clear();
    emit readOnlyChanged();
    update();
}

void CodeView::setLanguage(const QString &key)
{
    if (key == m_languageKey)
        return;
    m_languageKey = key;
    m_language = languageFromKey(key);
    emit languageChanged();
    update();
}

void CodeView::setFontPixelSize(qreal size)
{
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    if (px == m_font.pixelSize())
        return;
    m_font.setPixelSize(px);
    updateMetrics();
    emit fontChanged();
    emit contentHeightChanged();
    emit contentWidthChanged();
    update();
}

QString CodeView::fontFamily() const
{
    return QFontInfo(m_font).family();
}

void CodeView::updateMetrics()
{
    m_italic = m_font;
    m_italic.setItalic(true);
    const QFontMetricsF fm(m_font);
    m_lineHeight = std::ceil(fm.height());
    m_ascent = fm.ascent();
    m_charWidth = std::max<qreal>(1, fm.horizontalAdvance(QLatin1Char('M')));
}

void CodeView::setContentY(qreal y)
{
    const qreal maxY = std::max<qreal>(0, contentHeight() - height());
    y = std::clamp<qreal>(y, 0, maxY);
    if (qFuzzyCompare(y + 1, m_contentY + 1))
        return;
    m_contentY = y;
    emit contentYChanged();
    update();
}

qreal CodeView::contentWidth() const
{
    if (m_longestLine < 0) {
        int longest = 0;
        if (m_doc.loading()) {
            // Measured on the loaded text, so as not to wait for its document.
            const QString text = m_doc.text();
            qsizetype start = 0;
            for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0; i = text.indexOf(QLatin1Char('\n'), start)) {
                longest = std::max(longest, static_cast<int>(i - start));
                start = i + 1;
            }
            longest = std::max(longest, static_cast<int>(text.size() - start));
        } else {
            for (QTextBlock b = m_doc.document()->begin(); b.isValid(); b = b.next())
                longest = std::max(longest, b.length() - 1);
        }
        m_longestLine = longest;
    }
    return textLeft() + m_longestLine * m_charWidth + kRightPadding + m_charWidth;
}

void CodeView::setContentX(qreal x)
{
    const qreal maxX = std::max<qreal>(0, contentWidth() - width());
    x = std::clamp<qreal>(x, 0, maxX);
    if (qFuzzyCompare(x + 1, m_contentX + 1))
        return;
    m_contentX = x;
    emit contentXChanged();
    update();
}

void CodeView::setCursorPosition(int position)
{
    moveCaret(position, false);
}

void CodeView::moveCaret(int position, bool keepAnchor)
{
    const int end = std::max(0, m_doc.length());
    position = std::clamp(position, 0, end);
    const int anchor = keepAnchor ? m_anchor : position;
    if (position == m_cursor && anchor == m_anchor)
        return;
    const bool moved = position != m_cursor;
    const bool selectionMoved = std::min(anchor, position) != selectionStart()
        || std::max(anchor, position) != selectionEnd();
    m_cursor = position;
    m_anchor = anchor;
    if (moved)
        emit cursorPositionChanged();
    if (selectionMoved)
        emit selectionChanged();
    update();
}

void CodeView::select(int anchor, int position)
{
    const int end = std::max(0, m_doc.length());
    anchor = std::clamp(anchor, 0, end);
    position = std::clamp(position, 0, end);
    if (anchor == m_anchor && position == m_cursor)
        return;
    const bool moved = position != m_cursor;
    m_anchor = anchor;
    m_cursor = position;
    if (moved)
        emit cursorPositionChanged();
    emit selectionChanged();
    update();
}

QString CodeView::selectedText() const
{
    if (!hasSelection())
        return {};
    QTextCursor cursor(m_doc.document());
    cursor.setPosition(selectionStart());
    cursor.setPosition(selectionEnd(), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

bool CodeView::allSelected() const
{
    const int end = m_doc.length();
    return end > 0 && selectionStart() == 0 && selectionEnd() == end;
}

void CodeView::selectAll()
{
    select(0, m_doc.length());
}

void CodeView::selectWordAt(int position)
{
    QTextCursor cursor(m_doc.document());
    cursor.setPosition(std::clamp(position, 0, m_doc.document()->characterCount() - 1));
    cursor.select(QTextCursor::WordUnderCursor);
    select(cursor.anchor(), cursor.position());
}

void CodeView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void CodeView::cut()
{
    if (readOnly() || !hasSelection())
        return;
    copy();
    insertText(QString());
}

void CodeView::paste()
{
    QString text = QGuiApplication::clipboard()->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty())
        insertText(text);
}

bool CodeView::insertText(const QString &text)
{
    if (readOnly())
        return false;
    const int start = selectionStart();
    // Plain typing goes in without an edit block, so the document merges a run of typed
    // characters into one undo step; replacing a selection is one step of its own.
    const bool ok = hasSelection() ? m_doc.replaceRange(start, selectionEnd() - start, text)
                                   : (text.isEmpty() || m_doc.insert(start, text));
    if (!ok)
        return false;
    moveCaret(start + static_cast<int>(text.size()), false);
    ensureCursorVisible();
    return true;
}

void CodeView::undo()
{
    int position = m_cursor;
    if (m_doc.undo(&position)) {
        moveCaret(position, false);
        ensureCursorVisible();
    }
}

void CodeView::redo()
{
    int position = m_cursor;
    if (m_doc.redo(&position)) {
        moveCaret(position, false);
        ensureCursorVisible();
    }
}

void CodeView::clearHistory()
{
    m_doc.clearHistory();
    emit undoStateChanged();
}

int CodeView::findCount(const QString &pattern, bool caseSensitive, bool regex) const
{
    return static_cast<int>(m_doc.find({pattern, caseSensitive, regex}).size());
}

// --- find ----------------------------------------------------------------------------

void CodeView::setFindPattern(const QString &pattern)
{
    if (pattern == m_find.pattern)
        return;
    m_find.pattern = pattern;
    emit findOptionsChanged();
    runFind();
    if (m_currentMatch >= 0)
        goToMatch(m_currentMatch);
}

void CodeView::setFindCaseSensitive(bool on)
{
    if (on == m_find.caseSensitive)
        return;
    m_find.caseSensitive = on;
    emit findOptionsChanged();
    runFind();
    if (m_currentMatch >= 0)
        goToMatch(m_currentMatch);
}

void CodeView::setFindRegex(bool on)
{
    if (on == m_find.regex)
        return;
    m_find.regex = on;
    emit findOptionsChanged();
    runFind();
    if (m_currentMatch >= 0)
        goToMatch(m_currentMatch);
}

void CodeView::scheduleFind()
{
    // Typing in a large file with find open: one search after the burst of changes.
    if (m_find.pattern.isEmpty() || m_findScheduled)
        return;
    m_findScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_findScheduled = false;
            runFind();
        },
        Qt::QueuedConnection);
}

void CodeView::runFind()
{
    QString error;
    m_matches = m_doc.find(m_find, &error);
    m_findError = error;
    // The current match is the first one from the selection on, wrapping around.
    const int from = selectionStart();
    const auto it = std::lower_bound(m_matches.cbegin(), m_matches.cend(), from,
                                     [](const TextMatch &m, int pos) { return m.start < pos; });
    m_currentMatch = m_matches.isEmpty() ? -1 : (it == m_matches.cend() ? 0 : static_cast<int>(it - m_matches.cbegin()));
    emit findResultChanged();
    update();
}

void CodeView::goToMatch(int index)
{
    if (index < 0 || index >= m_matches.size())
        return;
    m_currentMatch = index;
    const TextMatch m = m_matches.at(index);
    select(m.start, m.start + m.length);
    ensureCursorVisible();
    emit findResultChanged();
    update();
}

void CodeView::findNext()
{
    if (m_matches.isEmpty())
        return;
    const bool onCurrent = m_currentMatch >= 0 && m_matches.at(m_currentMatch).start == selectionStart()
        && m_matches.at(m_currentMatch).start + m_matches.at(m_currentMatch).length == selectionEnd();
    int next = 0;
    if (onCurrent) {
        next = (m_currentMatch + 1) % static_cast<int>(m_matches.size());
    } else {
        const auto it = std::lower_bound(m_matches.cbegin(), m_matches.cend(), m_cursor,
                                         [](const TextMatch &m, int pos) { return m.start < pos; });
        next = it == m_matches.cend() ? 0 : static_cast<int>(it - m_matches.cbegin());
    }
    goToMatch(next);
}

void CodeView::findPrevious()
{
    if (m_matches.isEmpty())
        return;
    const int n = static_cast<int>(m_matches.size());
    const bool onCurrent = m_currentMatch >= 0 && m_matches.at(m_currentMatch).start == selectionStart()
        && m_matches.at(m_currentMatch).start + m_matches.at(m_currentMatch).length == selectionEnd();
    int previous = n - 1;
    if (onCurrent) {
        previous = (m_currentMatch + n - 1) % n;
    } else {
        const auto it = std::lower_bound(m_matches.cbegin(), m_matches.cend(), selectionStart(),
                                         [](const TextMatch &m, int pos) { return m.start < pos; });
        previous = it == m_matches.cbegin() ? n - 1 : static_cast<int>(it - m_matches.cbegin()) - 1;
    }
    goToMatch(previous);
}

int CodeView::replaceAll(const QString &replacement)
{
    const int count = m_doc.replaceAll(m_find, replacement);
    if (count > 0)
        runFind();
    return count;
}

// --- folding -------------------------------------------------------------------------

bool CodeView::isFoldable(int line) const
{
    // Painting asks for every visible line: look only as far as the next non-blank line
    // (a top-level key's whole block would be a scan of the file).
    const CodeDocument::Line start = m_doc.shownLine(line);
    if (start.number < 0 || isBlank(start.text))
        return false;
    for (int n = line + 1;; ++n) {
        const CodeDocument::Line next = m_doc.shownLine(n);
        if (next.number < 0)
            return false;
        if (!isBlank(next.text))
            return indentOf(next.text) > indentOf(start.text);
    }
}

int CodeView::foldEnd(int line) const
{
    const QTextBlock start = m_doc.document()->findBlockByNumber(line);
    if (!start.isValid() || isBlank(start.text()))
        return line;
    const int indent = indentOf(start.text());
    int last = line;
    for (QTextBlock b = start.next(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        if (isBlank(text))
            continue;
        if (indentOf(text) <= indent)
            break;
        last = b.blockNumber();
    }
    return last;
}

int CodeView::rowOfLine(int line) const
{
    int row = line;
    for (const auto &[first, last] : m_folds) {
        if (first >= line)
            break;
        if (line <= last)
            return rowOfLine(first); // hidden: shown at its fold's first line
        row -= last - first;
    }
    return row;
}

int CodeView::lineOfRow(int row) const
{
    int line = std::max(0, row);
    for (const auto &[first, last] : m_folds) {
        if (first >= line)
            break;
        line += last - first;
    }
    return std::min(line, lineCount() - 1);
}

void CodeView::toggleFold(int line)
{
    if (m_folds.erase(line) == 0) {
        const int last = foldEnd(line);
        if (last <= line)
            return;
        // Folds inside the new one are absorbed by it.
        m_folds.erase(m_folds.upper_bound(line), m_folds.upper_bound(last));
        m_folds.emplace(line, last);
        // A caret inside the folded lines moves to the fold's first line.
        const int caretLine = m_doc.document()->findBlock(m_cursor).blockNumber();
        if (caretLine > line && caretLine <= last)
            moveCaret(m_doc.document()->findBlockByNumber(line).position(), false);
    }
    foldsChanged();
}

void CodeView::unfoldAll()
{
    if (m_folds.empty())
        return;
    m_folds.clear();
    foldsChanged();
}

void CodeView::revealLine(int line)
{
    bool changed = false;
    for (auto it = m_folds.begin(); it != m_folds.end();) {
        if (line > it->first && line <= it->second) {
            it = m_folds.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        foldsChanged();
}

void CodeView::foldsChanged()
{
    int hidden = 0;
    for (const auto &[first, last] : m_folds)
        hidden += last - first;
    m_hiddenLines = hidden;
    emit contentHeightChanged();
    setContentY(m_contentY);
    update();
}

// --- geometry ------------------------------------------------------------------------

const QList<Token> &CodeView::tokensFor(const QTextBlock &block) const
{
    auto *cache = static_cast<HighlightCache *>(block.userData());
    if (!cache) {
        cache = new HighlightCache;
        const_cast<QTextBlock &>(block).setUserData(cache); // the document owns it
    }
    if (cache->revision != block.revision() || cache->language != m_language) {
        cache->tokens = highlightLine(m_language, block.text());
        cache->revision = block.revision();
        cache->language = m_language;
    }
    return cache->tokens;
}

qreal CodeView::gutterWidth() const
{
    const int digits = std::max(2, static_cast<int>(QString::number(lineCount()).size()));
    return QFontMetricsF(m_font).horizontalAdvance(QLatin1Char('9')) * digits + 2 * kGutterPadding + kFoldWidth;
}

qreal CodeView::textLeft() const
{
    return gutterWidth() + kTextGap;
}

qreal CodeView::columnX(const QString &line, int column) const
{
    const int inLine = std::min<int>(column, static_cast<int>(line.size()));
    qreal x = QFontMetricsF(m_font).horizontalAdvance(QStringView(line).left(inLine).toString());
    return x + (column - inLine) * m_charWidth;
}

QRectF CodeView::positionRect(int position) const
{
    const QTextBlock block = m_doc.findBlock(position);
    const qreal x = textLeft() - m_contentX + columnX(block.text(), position - block.position());
    const qreal y = rowOfLine(block.blockNumber()) * m_lineHeight - m_contentY;
    return {x, y, 2, m_lineHeight};
}

int CodeView::positionAt(qreal x, qreal y) const
{
    const int row = static_cast<int>(std::floor((y + m_contentY) / m_lineHeight));
    if (row < 0)
        return 0;
    if (row >= visibleLineCount())
        return m_doc.length();
    const QTextBlock block = m_doc.findBlockByNumber(lineOfRow(row));
    const QFontMetricsF fm(m_font);
    const qreal target = x - textLeft() + m_contentX;
    const QString text = block.text();
    int column = 0;
    qreal advance = 0;
    while (column < text.size()) {
        const qreal w = fm.horizontalAdvance(text.at(column));
        if (advance + w / 2 > target)
            break;
        advance += w;
        ++column;
    }
    return block.position() + column;
}

// --- painting ------------------------------------------------------------------------

void CodeView::paintRanges(QPainter *painter, const QTextBlock &block, const QString &line, qreal top, int from,
                           int to, const QColor &color) const
{
    // A range that runs past the end of the line takes the line break too: a match or
    // selection spanning lines shows as one band.
    const int lineLength = static_cast<int>(line.size());
    const qreal left = textLeft() - m_contentX;
    const qreal x1 = left + columnX(line, std::min(from, lineLength));
    qreal x2 = left + columnX(line, std::min(to, lineLength));
    if (to > lineLength)
        x2 += m_charWidth / 2;
    Q_UNUSED(block);
    if (x2 > x1)
        painter->fillRect(QRectF(x1, top, x2 - x1, m_lineHeight), color);
}

void CodeView::paint(QPainter *painter)
{
    painter->fillRect(QRectF(0, 0, width(), height()), editorBackground());
    const QFontMetricsF fm(m_font);
    const qreal gutter = gutterWidth();
    const qreal left = textLeft();
    const qreal textRight = width() - kRightPadding;
    // Glyphs past the right edge are never drawn, so long lines are cut to what can show.
    const qreal narrowest = std::max<qreal>(1, fm.horizontalAdvance(QLatin1Char('i')));
    const int maxChars = static_cast<int>(std::ceil(std::max<qreal>(0, textRight - left) / narrowest)) + 2;

    const int first = static_cast<int>(std::floor(m_contentY / m_lineHeight));
    // Painting never waits for a load: lines past the shown ones come from its text.
    CodeDocument::Line row = m_doc.shownLine(lineOfRow(first));
    m_painted = {};
    qreal top = first * m_lineHeight - m_contentY;
    const int cursorLine = m_doc.shownLineOf(m_cursor);

    // The first match that ends after the first visible line starts.
    int nextMatch = 0;
    if (row.number >= 0 && !m_matches.isEmpty()) {
        const int from = row.position;
        nextMatch = static_cast<int>(std::lower_bound(m_matches.cbegin(), m_matches.cend(), from,
                                                      [](const TextMatch &m, int pos) {
                                                          return m.start + m.length <= pos;
                                                      })
                                     - m_matches.cbegin());
    }

    struct Number {
        int number;
        qreal top;
        qreal baseline;
        bool current;
    };
    QList<Number> numbers;
    painter->save();
    painter->setClipRect(QRectF(gutter, 0, std::max<qreal>(0, width() - gutter), height()));
    QList<Token> uncached;
    while (row.number >= 0 && top < height()) {
        const int number = row.number;
        const QTextBlock &block = row.block;
        if (m_painted.first < 0)
            m_painted.first = number;
        m_painted.last = number;
        const qreal baseline = top + m_ascent + (m_lineHeight - fm.height()) / 2;
        numbers.append({number, top, baseline, number == cursorLine});
        const QString &line = row.text;
        const int blockStart = row.position;
        const int blockEnd = blockStart + static_cast<int>(line.size()) + 1; // the line break included

        if (hasSelection() && selectionStart() < blockEnd && selectionEnd() > blockStart)
            paintRanges(painter, block, line, top, std::max(selectionStart(), blockStart) - blockStart,
                        std::min(selectionEnd(), blockEnd) - blockStart, kSelection);
        for (int i = nextMatch; i < m_matches.size() && m_matches.at(i).start < blockEnd; ++i) {
            const TextMatch &m = m_matches.at(i);
            if (m.start + m.length <= blockStart)
                continue;
            paintRanges(painter, block, line, top, std::max(m.start, blockStart) - blockStart,
                        std::min(m.start + m.length, blockEnd) - blockStart,
                        i == m_currentMatch ? kCurrentMatch : kMatch);
        }
        while (nextMatch < m_matches.size() && m_matches.at(nextMatch).start + m_matches.at(nextMatch).length <= blockEnd)
            ++nextMatch;

        // Horizontal scrolling: skip the characters left of the view.
        int startColumn = 0;
        qreal x = left - m_contentX;
        if (m_contentX > 0) {
            while (startColumn < line.size()) {
                const qreal w = fm.horizontalAdvance(line.at(startColumn));
                if (x + w > gutter)
                    break;
                x += w;
                ++startColumn;
            }
        }
        const int endColumn = std::min<int>(static_cast<int>(line.size()), startColumn + maxChars);
        if (!block.isValid())
            uncached = highlightLine(m_language, line);
        const QList<Token> &tokens = block.isValid() ? tokensFor(block) : uncached;
        int pos = startColumn;
        auto run = [&](int from, int to, const TokenStyle &style) {
            from = std::max(from, startColumn);
            to = std::min(to, endColumn);
            if (to <= from)
                return;
            const QString piece = line.mid(from, to - from);
            const QFont &font = style.italic ? m_italic : m_font;
            painter->setFont(font);
            painter->setPen(style.color);
            painter->drawText(QPointF(x, baseline), piece);
            x += QFontMetricsF(font).horizontalAdvance(piece);
        };
        for (const Token &t : tokens) {
            if (t.start >= endColumn)
                break;
            if (t.start + t.length <= startColumn)
                continue;
            run(pos, t.start, tokenStyle(TokenKind::plain));
            run(t.start, t.start + t.length, tokenStyle(t.kind));
            pos = std::max(pos, t.start + t.length);
        }
        run(pos, endColumn, tokenStyle(TokenKind::plain));

        if (number == cursorLine && hasActiveFocus()) {
            const qreal cx = left - m_contentX + columnX(line, m_cursor - blockStart);
            if (!m_preedit.isEmpty()) {
                // Input-method composition: shown underlined at the caret until committed.
                const qreal w = fm.horizontalAdvance(m_preedit);
                painter->fillRect(QRectF(cx, top, w, m_lineHeight), editorBackground());
                painter->setFont(m_font);
                painter->setPen(tokenStyle(TokenKind::plain).color);
                painter->drawText(QPointF(cx, baseline), m_preedit);
                painter->fillRect(QRectF(cx, top + m_lineHeight - 2, w, 1), tokenStyle(TokenKind::plain).color);
                painter->fillRect(QRectF(cx + w, top, 2, m_lineHeight), kCursor);
            } else if (!readOnly()) {
                painter->fillRect(QRectF(cx, top, 2, m_lineHeight), kCursor);
            }
        }
        top += m_lineHeight;
        const auto fold = m_folds.find(number);
        const QTextBlock next = fold == m_folds.end() && block.isValid() ? block.next() : QTextBlock();
        row = next.isValid() ? CodeDocument::Line{number + 1, next.position(), next.text(), next}
                             : m_doc.shownLine(fold == m_folds.end() ? number + 1 : fold->second + 1);
    }
    painter->restore();

    painter->setFont(m_font);
    for (const Number &n : numbers) {
        painter->setPen(n.current ? kGutterCurrent : kGutterText);
        const QString label = QString::number(n.number + 1);
        painter->drawText(QPointF(gutter - kFoldWidth - kGutterPadding - fm.horizontalAdvance(label), n.baseline),
                          label);
        if (!isFoldable(n.number))
            continue;
        // The fold indicator: a small triangle, pointing down while open, right while folded.
        const QPointF c(gutter - kFoldWidth / 2, n.top + m_lineHeight / 2);
        const qreal r = std::min<qreal>(4, m_lineHeight / 4);
        QPolygonF arrow;
        if (m_folds.contains(n.number))
            arrow << c + QPointF(-r / 2, -r) << c + QPointF(r, 0) << c + QPointF(-r / 2, r);
        else
            arrow << c + QPointF(-r, -r / 2) << c + QPointF(r, -r / 2) << c + QPointF(0, r);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kGutterText);
        painter->drawPolygon(arrow);
        painter->restore();
    }
}

// --- input ---------------------------------------------------------------------------

void CodeView::ensureCursorVisible()
{
    // From the shown lines: going to a match while a load is being built need not wait.
    const CodeDocument::Line line = m_doc.shownLine(m_doc.shownLineOf(m_cursor));
    revealLine(line.number);
    const qreal y = rowOfLine(line.number) * m_lineHeight;
    if (y < m_contentY)
        setContentY(y);
    else if (y + m_lineHeight > m_contentY + height())
        setContentY(y + m_lineHeight - height());
    const qreal x = columnX(line.text, m_cursor - line.position);
    const qreal visible = width() - textLeft() - kRightPadding;
    if (x < m_contentX)
        setContentX(x);
    else if (visible > 0 && x + 2 > m_contentX + visible)
        setContentX(x + 2 - visible + m_charWidth * 4);
}

void CodeView::moveCursorToLine(int line, int column, bool keepAnchor)
{
    const QTextBlock block = m_doc.findBlockByNumber(std::clamp(line, 0, lineCount() - 1));
    moveCaret(block.position() + std::min(column, block.length() - 1), keepAnchor);
}

void CodeView::keyPressEvent(QKeyEvent *event)
{
    const QTextBlock block = m_doc.findBlock(m_cursor);
    const int column = m_cursor - block.position();
    const int page = std::max(1, static_cast<int>(height() / m_lineHeight) - 1);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    auto wordMove = [&](QTextCursor::MoveOperation op) {
        QTextCursor cursor(m_doc.document());
        cursor.setPosition(m_cursor);
        cursor.movePosition(op);
        moveCaret(cursor.position(), shift);
    };
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    } else {
        switch (event->key()) {
        case Qt::Key_Left:
            if (control)
                wordMove(QTextCursor::PreviousWord);
            else if (hasSelection() && !shift)
                moveCaret(selectionStart(), false);
            else
                moveCaret(m_cursor - 1, shift);
            break;
        case Qt::Key_Right:
            if (control)
                wordMove(QTextCursor::NextWord);
            else if (hasSelection() && !shift)
                moveCaret(selectionEnd(), false);
            else
                moveCaret(m_cursor + 1, shift);
            break;
        case Qt::Key_Up: moveCursorToLine(lineOfRow(rowOfLine(block.blockNumber()) - 1), column, shift); break;
        case Qt::Key_Down: moveCursorToLine(lineOfRow(rowOfLine(block.blockNumber()) + 1), column, shift); break;
        case Qt::Key_PageUp: moveCursorToLine(lineOfRow(rowOfLine(block.blockNumber()) - page), column, shift); break;
        case Qt::Key_PageDown:
            moveCursorToLine(lineOfRow(rowOfLine(block.blockNumber()) + page), column, shift);
            break;
        case Qt::Key_Home:
            moveCaret(control ? 0 : block.position(), shift);
            break;
        case Qt::Key_End:
            moveCaret(control ? m_doc.length() : block.position() + block.length() - 1,
                      shift);
            break;
        case Qt::Key_Backspace:
            if (hasSelection()) {
                insertText(QString());
            } else if (m_cursor > 0 && m_doc.remove(m_cursor - 1, 1)) {
                moveCaret(m_cursor - 1, false);
            }
            break;
        case Qt::Key_Delete:
            if (hasSelection())
                insertText(QString());
            else
                m_doc.remove(m_cursor, 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The new line keeps the indentation of the one it was split from.
            const QString line = block.text();
            qsizetype indent = 0;
            while (indent < line.size() && indent < column && line.at(indent) == QLatin1Char(' '))
                ++indent;
            insertText(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
            break;
        }
        case Qt::Key_Tab: insertText(QStringLiteral("  ")); break;
        default: {
            const QString text = event->text();
            if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
                event->ignore();
                return;
            }
            insertText(text);
        }
        }
    }
    ensureCursorVisible();
    event->accept();
}

void CodeView::inputMethodEvent(QInputMethodEvent *event)
{
    if (readOnly()) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    m_preedit = event->preeditString();
    update();
    event->accept();
}

QVariant CodeView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QTextBlock block = m_doc.findBlock(m_cursor);
    switch (query) {
    case Qt::ImEnabled: return !readOnly();
    case Qt::ImCursorRectangle: return positionRect(m_cursor);
    case Qt::ImFont: return m_font;
    case Qt::ImCursorPosition: return m_cursor - block.position();
    case Qt::ImAnchorPosition:
        return std::clamp(m_anchor - block.position(), 0, block.length() - 1);
    case Qt::ImSurroundingText: return block.text();
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    default: return QQuickPaintedItem::inputMethodQuery(query);
    }
}

void CodeView::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    const QPointF p = event->position();
    const int position = positionAt(p.x(), p.y());
    if (event->button() == Qt::LeftButton && p.x() >= gutterWidth() - kFoldWidth && p.x() < gutterWidth()) {
        const int row = static_cast<int>(std::floor((p.y() + m_contentY) / m_lineHeight));
        if (row >= 0 && row < visibleLineCount() && isFoldable(lineOfRow(row))) {
            toggleFold(lineOfRow(row));
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::RightButton) {
        if (position < selectionStart() || position > selectionEnd())
            moveCaret(position, false);
        emit contextMenuRequested(p.x(), p.y());
        event->accept();
        return;
    }
    moveCaret(position, event->modifiers() & Qt::ShiftModifier);
    m_mouseSelecting = true;
    event->accept();
}

void CodeView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mouseSelecting)
        return;
    moveCaret(positionAt(event->position().x(), event->position().y()), true);
    ensureCursorVisible(); // dragging past an edge scrolls
    event->accept();
}

void CodeView::mouseReleaseEvent(QMouseEvent *event)
{
    m_mouseSelecting = false;
    event->accept();
}

void CodeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectWordAt(positionAt(event->position().x(), event->position().y()));
    m_mouseSelecting = false;
    event->accept();
}

void CodeView::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    qreal dx = !pixels.isNull() ? pixels.x() : event->angleDelta().x() / 120.0 * 3 * m_charWidth;
    qreal dy = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * 3 * m_lineHeight;
    if (event->modifiers() & Qt::ShiftModifier) {
        dx = dx == 0 ? dy : dx;
        dy = 0;
    }
    setContentY(m_contentY - dy);
    setContentX(m_contentX - dx);
    event->accept();
}

void CodeView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    setContentY(m_contentY);
    setContentX(m_contentX);
}

void CodeView::focusInEvent(QFocusEvent *event)
{
    QQuickPaintedItem::focusInEvent(event);
    update();
}

void CodeView::focusOutEvent(QFocusEvent *event)
{
    QQuickPaintedItem::focusOutEvent(event);
    m_mouseSelecting = false;
    update();
}

} // namespace quorvel::widgets::editor

#include "moc_code_view.cpp"
