#pragma once
// Line-at-a-time syntax highlighting by regular-expression rules. Each language is a
// list of rules; a line is scanned left to right and the earliest match wins (ties go
// to the rule listed first), so a '#' inside a quoted string never starts a comment.

#include <QColor>
#include <QList>
#include <QString>

namespace quorvel::widgets::editor {

enum class Language { none, yaml, javaScript, json };

/// The language registered under a highlighting key ("yaml", "javascript", "json").
[[nodiscard]] Language languageFromKey(const QString &key);

enum class TokenKind { plain, comment, keyword, name, literal, string, attribute, symbol };

struct Token {
    int start = 0;
    int length = 0;
    TokenKind kind = TokenKind::plain;
    friend bool operator==(const Token &, const Token &) = default;
};

struct TokenStyle {
    QColor color;
    bool italic = false;
};

/// Atom One Light: text #383A42 on #FAFAFA.
[[nodiscard]] TokenStyle tokenStyle(TokenKind kind);
[[nodiscard]] QColor editorBackground();

/// The coloured runs of one line; characters outside every token are plain text.
[[nodiscard]] QList<Token> highlightLine(Language language, const QString &line);

} // namespace quorvel::widgets::editor
