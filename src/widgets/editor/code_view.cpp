#include "widgets/editor/code_view.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockUserData>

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
const QColor kCursor(0x52, 0x6F, 0xFF);
constexpr qreal kGutterPadding = 8;
constexpr qreal kTextGap = 8;
constexpr qreal kRightPadding = 16;

} // namespace

CodeView::CodeView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFlag(ItemAcceptsInputMethod, true);
    setFlag(ItemIsFocusScope, false);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    setClip(false);
    m_font = QFont(QStringLiteral("JetBrainsMono"));
    m_font.setStyleHint(QFont::Monospace);
    m_font.setFixedPitch(true);
    m_font.setPixelSize(16);
    updateMetrics();
    connect(m_doc.document(), &QTextDocument::contentsChanged, this, [this] {
        emit textChanged();
        emit contentHeightChanged();
        setContentY(m_contentY); // keep within the new height
        update();
    });
    connect(m_doc.document(), &QTextDocument::undoAvailable, this, &CodeView::undoStateChanged);
    connect(m_doc.document(), &QTextDocument::redoAvailable, this, &CodeView::undoStateChanged);
}

void CodeView::setText(const QString &text)
{
    if (text == m_doc.text())
        return;
    m_doc.replaceAllText(text);
    setCursorPosition(0);
    setContentY(0);
}

void CodeView::setReadOnly(bool readOnly)
{
    if (readOnly == m_doc.readOnly())
        return;
    m_doc.setReadOnly(readOnly);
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
    update();
}

void CodeView::updateMetrics()
{
    m_italic = m_font;
    m_italic.setItalic(true);
    const QFontMetricsF fm(m_font);
    m_lineHeight = std::ceil(fm.height());
    m_ascent = fm.ascent();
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

void CodeView::setCursorPosition(int position)
{
    position = std::clamp(position, 0, std::max(0, m_doc.document()->characterCount() - 1));
    if (position == m_cursor)
        return;
    m_cursor = position;
    emit cursorPositionChanged();
    update();
}

void CodeView::undo()
{
    if (m_doc.undo()) {
        setCursorPosition(std::min(m_cursor, m_doc.document()->characterCount() - 1));
        ensureCursorVisible();
    }
}

void CodeView::redo()
{
    if (m_doc.redo()) {
        setCursorPosition(std::min(m_cursor, m_doc.document()->characterCount() - 1));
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
    return QFontMetricsF(m_font).horizontalAdvance(QLatin1Char('9')) * digits + 2 * kGutterPadding;
}

void CodeView::paint(QPainter *painter)
{
    painter->fillRect(QRectF(0, 0, width(), height()), editorBackground());
    const QFontMetricsF fm(m_font);
    const qreal gutter = gutterWidth();
    const qreal textLeft = gutter + kTextGap;
    const qreal textRight = width() - kRightPadding;
    // Glyphs past the right edge are never drawn, so long lines are cut to what can show.
    const qreal narrowest = std::max<qreal>(1, fm.horizontalAdvance(QLatin1Char('i')));
    const int maxChars = static_cast<int>(std::ceil(std::max<qreal>(0, textRight - textLeft) / narrowest)) + 1;

    const int first = static_cast<int>(std::floor(m_contentY / m_lineHeight));
    QTextBlock block = m_doc.document()->findBlockByNumber(first);
    m_painted = {};
    qreal top = first * m_lineHeight - m_contentY;
    const QTextBlock cursorBlock = m_doc.document()->findBlock(m_cursor);
    while (block.isValid() && top < height()) {
        const int number = block.blockNumber();
        if (m_painted.first < 0)
            m_painted.first = number;
        m_painted.last = number;
        const qreal baseline = top + m_ascent + (m_lineHeight - fm.height()) / 2;
        painter->setFont(m_font);
        painter->setPen(kGutterText);
        const QString label = QString::number(number + 1);
        painter->drawText(QPointF(gutter - kGutterPadding - fm.horizontalAdvance(label), baseline), label);

        const QString line = block.text();
        const QStringView shown = QStringView(line).left(maxChars);
        const QList<Token> &tokens = tokensFor(block);
        qreal x = textLeft;
        int pos = 0;
        auto run = [&](int from, int to, const TokenStyle &style) {
            from = std::min<int>(from, static_cast<int>(shown.size()));
            to = std::min<int>(to, static_cast<int>(shown.size()));
            if (to <= from)
                return;
            const QString piece = shown.mid(from, to - from).toString();
            painter->setFont(style.italic ? m_italic : m_font);
            painter->setPen(style.color);
            painter->drawText(QPointF(x, baseline), piece);
            x += QFontMetricsF(style.italic ? m_italic : m_font).horizontalAdvance(piece);
        };
        for (const Token &t : tokens) {
            if (t.start >= shown.size())
                break;
            run(pos, t.start, tokenStyle(TokenKind::plain));
            run(t.start, t.start + t.length, tokenStyle(t.kind));
            pos = t.start + t.length;
        }
        run(pos, static_cast<int>(shown.size()), tokenStyle(TokenKind::plain));

        if (block == cursorBlock && hasActiveFocus() && !readOnly()) {
            const int column = m_cursor - block.position();
            const qreal cx = textLeft + fm.horizontalAdvance(line.left(column));
            painter->fillRect(QRectF(cx, top, 2, m_lineHeight), kCursor);
        }
        top += m_lineHeight;
        block = block.next();
    }
}

void CodeView::ensureCursorVisible()
{
    const int line = m_doc.document()->findBlock(m_cursor).blockNumber();
    const qreal y = line * m_lineHeight;
    if (y < m_contentY)
        setContentY(y);
    else if (y + m_lineHeight > m_contentY + height())
        setContentY(y + m_lineHeight - height());
}

void CodeView::moveCursorToLine(int line, int column)
{
    const QTextBlock block = m_doc.document()->findBlockByNumber(std::clamp(line, 0, lineCount() - 1));
    setCursorPosition(block.position() + std::min(column, block.length() - 1));
}

void CodeView::keyPressEvent(QKeyEvent *event)
{
    const QTextBlock block = m_doc.document()->findBlock(m_cursor);
    const int column = m_cursor - block.position();
    const int page = std::max(1, static_cast<int>(height() / m_lineHeight) - 1);
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else {
        switch (event->key()) {
        case Qt::Key_Left: setCursorPosition(m_cursor - 1); break;
        case Qt::Key_Right: setCursorPosition(m_cursor + 1); break;
        case Qt::Key_Up: moveCursorToLine(block.blockNumber() - 1, column); break;
        case Qt::Key_Down: moveCursorToLine(block.blockNumber() + 1, column); break;
        case Qt::Key_PageUp: moveCursorToLine(block.blockNumber() - page, column); break;
        case Qt::Key_PageDown: moveCursorToLine(block.blockNumber() + page, column); break;
        case Qt::Key_Home: setCursorPosition(block.position()); break;
        case Qt::Key_End: setCursorPosition(block.position() + block.length() - 1); break;
        case Qt::Key_Backspace:
            if (m_cursor > 0 && m_doc.remove(m_cursor - 1, 1))
                setCursorPosition(m_cursor - 1);
            break;
        case Qt::Key_Delete: m_doc.remove(m_cursor, 1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_doc.insert(m_cursor, QStringLiteral("\n")))
                setCursorPosition(m_cursor + 1);
            break;
        case Qt::Key_Tab:
            if (m_doc.insert(m_cursor, QStringLiteral("  ")))
                setCursorPosition(m_cursor + 2);
            break;
        default: {
            const QString text = event->text();
            if (text.isEmpty() || !text.at(0).isPrint()
                || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
                event->ignore();
                return;
            }
            if (m_doc.insert(m_cursor, text))
                setCursorPosition(m_cursor + static_cast<int>(text.size()));
        }
        }
    }
    ensureCursorVisible();
    event->accept();
}

void CodeView::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    const int line = static_cast<int>(std::floor((event->position().y() + m_contentY) / m_lineHeight));
    const QTextBlock block = m_doc.document()->findBlockByNumber(std::clamp(line, 0, lineCount() - 1));
    const QFontMetricsF fm(m_font);
    const qreal x = event->position().x() - gutterWidth() - kTextGap;
    const QString text = block.text();
    int column = 0;
    qreal advance = 0;
    while (column < text.size()) {
        const qreal w = fm.horizontalAdvance(text.at(column));
        if (advance + w / 2 > x)
            break;
        advance += w;
        ++column;
    }
    setCursorPosition(block.position() + column);
    event->accept();
}

void CodeView::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const qreal dy = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * 3 * m_lineHeight;
    setContentY(m_contentY - dy);
    event->accept();
}

void CodeView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    setContentY(m_contentY);
}

} // namespace quorvel::widgets::editor
