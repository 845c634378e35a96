#pragma once
// The editing model under the code view: a QTextDocument on the plain-text layout (which
// lays out lazily, unlike the rich-text one), its undo stack, and find and replace over
// the whole text. Replacing the whole text and replace-all are each one undo step.

#include <QList>
#include <QString>
#include <QTextDocument>

#include <memory>

namespace quorvel::widgets::editor {

struct FindOptions {
    QString pattern;
    bool caseSensitive = false;
    bool regex = false;
};

struct TextMatch {
    int start = 0;
    int length = 0;
    friend bool operator==(const TextMatch &, const TextMatch &) = default;
};

class CodeDocument {
public:
    explicit CodeDocument(const QString &text = {});
    ~CodeDocument();
    CodeDocument(const CodeDocument &) = delete;
    CodeDocument &operator=(const CodeDocument &) = delete;

    [[nodiscard]] QTextDocument *document() const { return m_doc.get(); }
    [[nodiscard]] QString text() const { return m_doc->toPlainText(); }

    /// Programmatic loads and imports: allowed in read-only mode too, one undo step.
    void replaceAllText(const QString &text);
    /// A load, not an edit: the text goes in without an undo step and the history is
    /// cleared, so what was loaded cannot be undone. Far faster than an undoable insert.
    void load(const QString &text);
    void clearHistory() { m_doc->clearUndoRedoStacks(); }

    [[nodiscard]] bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    [[nodiscard]] bool canUndo() const { return m_doc->isUndoAvailable(); }
    [[nodiscard]] bool canRedo() const { return m_doc->isRedoAvailable(); }
    /// Both refuse in read-only mode: the user cannot change what is shown.
    /// `position` (if given) receives where the change happened, for the caret.
    bool undo(int *position = nullptr);
    bool redo(int *position = nullptr);

    /// User edits at a position; refused (false) in read-only mode or out of range.
    bool insert(int position, const QString &text);
    bool remove(int position, int length);
    /// Replaces a range (a selection, a match) with `text` as one undo step.
    bool replaceRange(int position, int length, const QString &text);

    /// Every match in document order. An invalid regular expression or an empty pattern
    /// yields none; `error` (if given) receives the expression's message.
    [[nodiscard]] QList<TextMatch> find(const FindOptions &options, QString *error = nullptr) const;
    /// Replaces every match (regex replacements expand \0..\9) as one undo step.
    /// Returns the number of replacements, or -1 when refused (read-only, bad expression).
    int replaceAll(const FindOptions &options, const QString &replacement);
    /// Replaces the one match at `match` (expanding \0..\9 against it in regex mode) as one
    /// undo step. Returns the length of the inserted text, or -1 when refused or when the
    /// text there no longer matches.
    int replaceMatch(const FindOptions &options, const TextMatch &match, const QString &replacement);

private:
    std::unique_ptr<QTextDocument> m_doc;
    bool m_readOnly = false;
};

} // namespace quorvel::widgets::editor
