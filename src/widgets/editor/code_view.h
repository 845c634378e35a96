#pragma once
// CodeView: a painted code editor that only ever touches the lines on screen. Line
// heights are fixed (no wrapping), so the first visible line follows from the scroll
// offset and the document's block index without laying out the rest of the text.
// Find results are kept as a sorted list of ranges; painting looks up only the ranges
// that meet the visible lines.

#include "widgets/editor/code_document.h"
#include "widgets/editor/highlighter.h"

#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <map>

namespace quorvel::widgets::editor {

class CodeView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(qreal fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY fontChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY fontChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY fontChanged)
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(qreal contentX READ contentX WRITE setContentX NOTIFY contentXChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY contentHeightChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged)
    Q_PROPERTY(bool modified READ modified NOTIFY textChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoStateChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY undoStateChanged)
    Q_PROPERTY(QString findPattern READ findPattern WRITE setFindPattern NOTIFY findOptionsChanged)
    Q_PROPERTY(bool findCaseSensitive READ findCaseSensitive WRITE setFindCaseSensitive NOTIFY findOptionsChanged)
    Q_PROPERTY(bool findRegex READ findRegex WRITE setFindRegex NOTIFY findOptionsChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY findResultChanged)
    Q_PROPERTY(int currentMatch READ currentMatch NOTIFY findResultChanged)
    Q_PROPERTY(QString findError READ findError NOTIFY findResultChanged)

public:
    explicit CodeView(QQuickItem *parent = nullptr);

    [[nodiscard]] QString text() const { return m_doc.text(); }
    /// Loads a text: no undo step, the history is cleared, the caret goes to the start.
    void setText(const QString &text);
    /// Replaces the whole text as one undoable step (imports); the caret goes to the start.
    Q_INVOKABLE void replaceText(const QString &text);
    [[nodiscard]] bool readOnly() const { return m_doc.readOnly(); }
    void setReadOnly(bool readOnly);
    [[nodiscard]] QString language() const { return m_languageKey; }
    void setLanguage(const QString &key);
    [[nodiscard]] qreal fontPixelSize() const { return m_font.pixelSize(); }
    void setFontPixelSize(qreal size);
    /// The family the font really resolved to (not the requested name).
    [[nodiscard]] QString fontFamily() const;
    [[nodiscard]] qreal contentY() const { return m_contentY; }
    void setContentY(qreal y);
    [[nodiscard]] qreal contentHeight() const { return visibleLineCount() * m_lineHeight; }
    [[nodiscard]] qreal contentX() const { return m_contentX; }
    void setContentX(qreal x);
    /// Text area width needed by the longest line, gutter included.
    [[nodiscard]] qreal contentWidth() const;
    [[nodiscard]] int lineCount() const { return m_doc.lineCount(); }
    /// Lines on screen when every fold is taken into account.
    [[nodiscard]] int visibleLineCount() const { return lineCount() - m_hiddenLines; }
    [[nodiscard]] int cursorPosition() const { return m_cursor; }
    /// Moves the caret and drops the selection.
    void setCursorPosition(int position);
    [[nodiscard]] int selectionStart() const { return std::min(m_anchor, m_cursor); }
    [[nodiscard]] int selectionEnd() const { return std::max(m_anchor, m_cursor); }
    [[nodiscard]] bool hasSelection() const { return m_anchor != m_cursor; }
    [[nodiscard]] QString selectedText() const;
    [[nodiscard]] bool allSelected() const;
    /// The text differs from the one last loaded with setText.
    [[nodiscard]] bool modified() const;
    [[nodiscard]] bool canUndo() const { return m_doc.canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_doc.canRedo(); }
    [[nodiscard]] qreal lineHeight() const { return m_lineHeight; }

    [[nodiscard]] QString findPattern() const { return m_find.pattern; }
    void setFindPattern(const QString &pattern);
    [[nodiscard]] bool findCaseSensitive() const { return m_find.caseSensitive; }
    void setFindCaseSensitive(bool on);
    [[nodiscard]] bool findRegex() const { return m_find.regex; }
    void setFindRegex(bool on);
    [[nodiscard]] int matchCount() const { return static_cast<int>(m_matches.size()); }
    /// Index of the current match, -1 when there is none.
    [[nodiscard]] int currentMatch() const { return m_currentMatch; }
    [[nodiscard]] QString findError() const { return m_findError; }
    [[nodiscard]] const QList<TextMatch> &matches() const { return m_matches; }

    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void clearHistory();
    /// Number of matches of the pattern (an invalid expression finds none).
    Q_INVOKABLE int findCount(const QString &pattern, bool caseSensitive, bool regex) const;

    /// Selects from `anchor` to `position` (the caret ends at `position`).
    Q_INVOKABLE void select(int anchor, int position);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void selectWordAt(int position);
    Q_INVOKABLE void copy() const;
    /// Cut and paste are edits: refused in read-only mode.
    Q_INVOKABLE void cut();
    Q_INVOKABLE void paste();
    /// Types `text` at the caret, over the selection, as one undo step.
    Q_INVOKABLE bool insertText(const QString &text);
    /// Folding by indentation: a line whose next non-blank line is indented deeper opens
    /// a block; folding hides the block's lines under it. Edits that add or remove lines
    /// open every fold.
    Q_INVOKABLE [[nodiscard]] bool isFoldable(int line) const;
    Q_INVOKABLE [[nodiscard]] bool isFolded(int line) const { return m_folds.contains(line); }
    Q_INVOKABLE void toggleFold(int line);
    Q_INVOKABLE void unfoldAll();
    /// Document position under a point of the item.
    Q_INVOKABLE int positionAt(qreal x, qreal y) const;

    /// Moves to the next (previous) match, wrapping around, and selects it.
    Q_INVOKABLE void findNext();
    Q_INVOKABLE void findPrevious();
    /// Replaces every match as one undo step; the count, or -1 when refused.
    Q_INVOKABLE int replaceAll(const QString &replacement);

    [[nodiscard]] CodeDocument &model() { return m_doc; }

    struct PaintedLines {
        int first = -1;
        int last = -1;
    };
    /// The line numbers (0-based) the last paint drew; for checking virtualisation.
    [[nodiscard]] PaintedLines lastPainted() const { return m_painted; }
    /// Geometry for checks and overlays: where a document position is drawn.
    [[nodiscard]] QRectF positionRect(int position) const;
    [[nodiscard]] qreal gutterWidth() const;
    [[nodiscard]] qreal textLeft() const;

    void paint(QPainter *painter) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged();
    void readOnlyChanged();
    void languageChanged();
    void fontChanged();
    void contentYChanged();
    void contentHeightChanged();
    void contentXChanged();
    void contentWidthChanged();
    void cursorPositionChanged();
    void selectionChanged();
    void undoStateChanged();
    void findOptionsChanged();
    void findResultChanged();
    /// A right click or a press-and-hold: the owner shows its selection menu there.
    void contextMenuRequested(qreal x, qreal y);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void connectDocument();
    void documentSwapped(bool textChanged);
    void contentsChanged();
    [[nodiscard]] const QList<Token> &tokensFor(const QTextBlock &block) const;
    [[nodiscard]] qreal columnX(const QString &line, int column) const;
    void updateMetrics();
    void ensureCursorVisible();
    void moveCaret(int position, bool keepAnchor);
    void moveCursorToLine(int line, int column, bool keepAnchor);
    void scheduleFind();
    void runFind();
    void goToMatch(int index);
    [[nodiscard]] int foldEnd(int line) const;
    [[nodiscard]] int rowOfLine(int line) const;
    [[nodiscard]] int lineOfRow(int row) const;
    void revealLine(int line);
    void foldsChanged();
    void paintRanges(QPainter *painter, const QTextBlock &block, const QString &line, qreal top, int from, int to,
                     const QColor &color) const;

    CodeDocument m_doc;
    QList<QMetaObject::Connection> m_docConnections;
    QString m_loaded;
    QFont m_font;
    QFont m_italic;
    QString m_languageKey;
    Language m_language = Language::none;
    qreal m_lineHeight = 1;
    qreal m_ascent = 0;
    qreal m_charWidth = 1;
    qreal m_contentY = 0;
    qreal m_contentX = 0;
    int m_cursor = 0;
    int m_anchor = 0;
    QString m_preedit;
    PaintedLines m_painted;
    mutable int m_longestLine = -1; // characters; -1 = to be measured
    FindOptions m_find;
    QList<TextMatch> m_matches;
    int m_currentMatch = -1;
    QString m_findError;
    bool m_findScheduled = false;
    bool m_mouseSelecting = false;
    std::map<int, int> m_folds; // first line -> last hidden line
    int m_hiddenLines = 0;
    int m_knownLineCount = 1;
};

} // namespace quorvel::widgets::editor
