#pragma once
// The editing model under the code view: a QTextDocument on the plain-text layout (which
// lays out lazily, unlike the rich-text one), its undo stack, and find and replace over
// the whole text. Replacing the whole text and replace-all are each one undo step.
//
// Filling a QTextDocument costs about 5 microseconds a line, half a second for a large
// profile. So a large text is loaded in two documents: one of its first lines, made at
// once and only ever shown, and the whole one, built on a worker and taken over when it
// is done. Until then the text, its length and its line count come from the loaded text
// itself, and anything that needs the whole document (an edit, find, a line past the
// first ones) waits for it. Whole-text replacements swap in a fresh document instead of
// editing the old one, and their undo swaps the old one back.

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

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
    /// Texts of more lines than this load on a worker; the shown part has this many lines.
    static constexpr int kShownLines = 1024;
    static constexpr int kBackgroundLoadLines = 4 * kShownLines;
    /// How many replaced whole documents are kept for undo.
    static constexpr int kKeptDocuments = 4;

    explicit CodeDocument(const QString &text = {});
    ~CodeDocument();
    CodeDocument(const CodeDocument &) = delete;
    CodeDocument &operator=(const CodeDocument &) = delete;

    /// The whole document; while a load is still being built this waits for it.
    [[nodiscard]] QTextDocument *document() const;
    /// What can be shown now without waiting: the whole document, or while loading the
    /// document of the first lines (the same blocks at the same positions).
    [[nodiscard]] QTextDocument *shownDocument() const;
    /// The whole document is still being built.
    [[nodiscard]] bool loading() const { return m_head != nullptr; }
    /// Waits for the whole document of a load (nothing when there is none).
    void finishLoading() const;

    [[nodiscard]] QString text() const;
    /// Characters and lines of the whole text, without waiting for a load.
    [[nodiscard]] int length() const;
    [[nodiscard]] int lineCount() const;
    /// The block at a position or with a number, from the shown lines when they hold it
    /// (else this waits for a load).
    [[nodiscard]] QTextBlock findBlock(int position) const;
    [[nodiscard]] QTextBlock findBlockByNumber(int line) const;

    /// A line for painting, which never waits: while loading, a line past the shown ones
    /// comes from the loaded text and has no block.
    struct Line {
        int number = -1;
        int position = 0;
        QString text;
        QTextBlock block;
    };
    [[nodiscard]] Line shownLine(int line) const;
    /// The line number at a position, without waiting.
    [[nodiscard]] int shownLineOf(int position) const;

    /// Called whenever document() becomes another object: a load taken over, a whole-text
    /// replacement or the undo or redo of one. `textChanged` is false for a finished load.
    void setDocumentSwapped(std::function<void(bool textChanged)> onSwap) { m_onSwap = std::move(onSwap); }

    /// Programmatic loads and imports: allowed in read-only mode too, one undo step.
    void replaceAllText(const QString &text);
    /// A load, not an edit: the text goes in without an undo step and the history is
    /// cleared, so what was loaded cannot be undone.
    void load(const QString &text);
    void clearHistory();

    [[nodiscard]] bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool canRedo() const;
    /// Both refuse in read-only mode: the user cannot change what is shown.
    /// `position` (if given) receives where the change happened, for the caret; it is left
    /// alone when a whole-text replacement is undone or redone.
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

private:
    struct Build;
    /// Before an edit: the whole document is there and nothing swapped out can be redone.
    QTextDocument *editable();
    void swapTo(std::unique_ptr<QTextDocument> doc, bool textChanged);
    void cancelBuild();

    // Mutable: waiting for a load from a const accessor takes the built document over.
    mutable std::unique_ptr<QTextDocument> m_doc;
    mutable std::unique_ptr<QTextDocument> m_head;
    mutable std::shared_ptr<Build> m_build;
    mutable QString m_source;
    mutable std::vector<int> m_lineStarts; // of m_source, while loading
    std::deque<std::unique_ptr<QTextDocument>> m_undone; // the most recent last
    std::vector<std::unique_ptr<QTextDocument>> m_redone; // the next one last
    std::function<void(bool)> m_onSwap;
    bool m_readOnly = false;
};

} // namespace quorvel::widgets::editor
