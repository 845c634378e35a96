#pragma once
// CodeView: a painted code editor that only ever touches the lines on screen. Line
// heights are fixed (no wrapping), so the first visible line follows from the scroll
// offset and the document's block index without laying out the rest of the text.

#include "widgets/editor/code_document.h"
#include "widgets/editor/highlighter.h"

#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets::editor {

class CodeView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(qreal fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY fontChanged)
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY contentHeightChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoStateChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY undoStateChanged)

public:
    explicit CodeView(QQuickItem *parent = nullptr);

    [[nodiscard]] QString text() const { return m_doc.text(); }
    /// Replaces the whole text as one undoable step; the caret goes to the start.
    void setText(const QString &text);
    [[nodiscard]] bool readOnly() const { return m_doc.readOnly(); }
    void setReadOnly(bool readOnly);
    [[nodiscard]] QString language() const { return m_languageKey; }
    void setLanguage(const QString &key);
    [[nodiscard]] qreal fontPixelSize() const { return m_font.pixelSize(); }
    void setFontPixelSize(qreal size);
    [[nodiscard]] qreal contentY() const { return m_contentY; }
    void setContentY(qreal y);
    [[nodiscard]] qreal contentHeight() const { return lineCount() * m_lineHeight; }
    [[nodiscard]] int lineCount() const { return m_doc.document()->blockCount(); }
    [[nodiscard]] int cursorPosition() const { return m_cursor; }
    void setCursorPosition(int position);
    [[nodiscard]] bool canUndo() const { return m_doc.canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_doc.canRedo(); }
    [[nodiscard]] qreal lineHeight() const { return m_lineHeight; }

    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void clearHistory();
    /// Number of matches of the pattern (an invalid expression finds none).
    Q_INVOKABLE int findCount(const QString &pattern, bool caseSensitive, bool regex) const;

    [[nodiscard]] CodeDocument &model() { return m_doc; }

    struct PaintedLines {
        int first = -1;
        int last = -1;
    };
    /// The line numbers (0-based) the last paint drew; for checking virtualisation.
    [[nodiscard]] PaintedLines lastPainted() const { return m_painted; }

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void readOnlyChanged();
    void languageChanged();
    void fontChanged();
    void contentYChanged();
    void contentHeightChanged();
    void cursorPositionChanged();
    void undoStateChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    [[nodiscard]] const QList<Token> &tokensFor(const QTextBlock &block) const;
    [[nodiscard]] qreal gutterWidth() const;
    void updateMetrics();
    void ensureCursorVisible();
    void moveCursorToLine(int line, int column);

    CodeDocument m_doc;
    QFont m_font;
    QFont m_italic;
    QString m_languageKey;
    Language m_language = Language::none;
    qreal m_lineHeight = 1;
    qreal m_ascent = 0;
    qreal m_contentY = 0;
    int m_cursor = 0;
    PaintedLines m_painted;
};

} // namespace quorvel::widgets::editor
