#include "widgets/editor/highlighter.h"

#include <QRegularExpression>

#include <vector>

namespace quorvel::widgets::editor {
namespace {

struct Rule {
    QRegularExpression re;
    TokenKind kind;
    int group = 0; // the captured part that is coloured; the rest of the match is skipped as plain
};

Rule rule(const char *pattern, TokenKind kind, int group = 0)
{
    Rule r{QRegularExpression(QString::fromLatin1(pattern)), kind, group};
    r.re.optimize();
    return r;
}

const std::vector<Rule> &yamlRules()
{
    static const std::vector<Rule> rules{
        rule(R"((?:^|(?<=\s))#.*$)", TokenKind::comment),
        rule(R"(^(?:---|\.\.\.)(?=\s|$)|^%.*$)", TokenKind::symbol),
        // A mapping key: the text before ": " (or a trailing ':'), after an optional list bullet.
        rule(R"(^\s*(?:-\s+)*("(?:[^"\\]|\\.)*"|'[^']*'|[^\s#'"\-][^#]*?|-[^\s#][^#]*?)\s*(?=:(?:\s|$)))",
             TokenKind::attribute, 1),
        rule(R"((?:^|(?<=\s))-(?=\s|$))", TokenKind::symbol),
        rule(R"("(?:[^"\\]|\\.)*"?|'(?:[^']|'')*'?)", TokenKind::string),
        rule(R"((?:^|(?<=[\s\[{,]))[&*][^\s\[\]{},]+)", TokenKind::attribute),
        rule(R"((?:^|(?<=[\s\[{,]))!!?[^\s\[\]{},]*)", TokenKind::attribute),
        rule(R"((?:^|(?<=[\s:\[{,]))(?:true|false|True|False|TRUE|FALSE|yes|no|null|Null|NULL|~)(?=\s*(?:$|[,\]}#])))",
             TokenKind::literal),
        rule(R"((?:^|(?<=[\s:\[{,]))[-+]?(?:0x[0-9a-fA-F]+|\d+(?:\.\d+)?(?:[eE][-+]?\d+)?|\.inf|\.nan)(?=\s*(?:$|[,\]}#])))",
             TokenKind::attribute),
        rule(R"([|>][-+]?\d*(?=\s*(?:$|#)))", TokenKind::symbol),
    };
    return rules;
}

const std::vector<Rule> &javaScriptRules()
{
    static const std::vector<Rule> rules{
        rule(R"(//.*$)", TokenKind::comment),
        rule(R"(/\*.*?(?:\*/|$))", TokenKind::comment),
        rule(R"("(?:[^"\\]|\\.)*"?|'(?:[^'\\]|\\.)*'?|`(?:[^`\\]|\\.)*`?)", TokenKind::string),
        rule(R"(\b(?:function|class)\s+([A-Za-z_$][\w$]*))", TokenKind::symbol, 1),
        rule(R"(\b(?:var|let|const|function|return|if|else|for|while|do|break|continue|new|delete|typeof|instanceof|in|of|class|extends|super|this|throw|try|catch|finally|switch|case|default|async|await|yield|import|export|from|void|with|get|set|static)\b)",
             TokenKind::keyword),
        rule(R"(\b(?:true|false|null|undefined|NaN|Infinity)\b)", TokenKind::literal),
        rule(R"(\b(?:0[xX][0-9a-fA-F]+|0[bB][01]+|0[oO][0-7]+|\d+(?:\.\d+)?(?:[eE][-+]?\d+)?n?)\b|\B\.\d+\b)",
             TokenKind::attribute),
    };
    return rules;
}

const std::vector<Rule> &jsonRules()
{
    static const std::vector<Rule> rules{
        rule(R"("(?:[^"\\]|\\.)*"(?=\s*:))", TokenKind::attribute),
        rule(R"("(?:[^"\\]|\\.)*"?)", TokenKind::string),
        rule(R"(\b(?:true|false|null)\b)", TokenKind::literal),
        rule(R"(-?\b\d+(?:\.\d+)?(?:[eE][-+]?\d+)?\b)", TokenKind::attribute),
    };
    return rules;
}

const std::vector<Rule> *rulesFor(Language language)
{
    switch (language) {
    case Language::yaml: return &yamlRules();
    case Language::javaScript: return &javaScriptRules();
    case Language::json: return &jsonRules();
    case Language::none: break;
    }
    return nullptr;
}

} // namespace

Language languageFromKey(const QString &key)
{
    if (key == QLatin1String("yaml"))
        return Language::yaml;
    if (key == QLatin1String("javascript"))
        return Language::javaScript;
    if (key == QLatin1String("json"))
        return Language::json;
    return Language::none;
}

TokenStyle tokenStyle(TokenKind kind)
{
    switch (kind) {
    case TokenKind::comment: return {QColor(0xA0, 0xA1, 0xA7), true};
    case TokenKind::keyword: return {QColor(0xA6, 0x26, 0xA4)};
    case TokenKind::name: return {QColor(0xE4, 0x56, 0x49)};
    case TokenKind::literal: return {QColor(0x01, 0x84, 0xBB)};
    case TokenKind::string: return {QColor(0x50, 0xA1, 0x4F)};
    case TokenKind::attribute: return {QColor(0x98, 0x68, 0x01)};
    case TokenKind::symbol: return {QColor(0x40, 0x78, 0xF2)};
    case TokenKind::plain: break;
    }
    return {QColor(0x38, 0x3A, 0x42)};
}

QColor editorBackground() { return QColor(0xFA, 0xFA, 0xFA); }

QList<Token> highlightLine(Language language, const QString &line)
{
    QList<Token> tokens;
    const auto *rules = rulesFor(language);
    if (!rules || line.isEmpty())
        return tokens;
    struct Pending {
        QRegularExpressionMatch match;
        int searchedFrom = -1;
    };
    std::vector<Pending> pending(rules->size());
    int pos = 0;
    while (pos < line.size()) {
        int best = -1;
        int bestStart = line.size();
        for (size_t i = 0; i < rules->size(); ++i) {
            const Rule &r = (*rules)[i];
            Pending &p = pending[i];
            // A cached match stays valid while its coloured part starts at or after the scan
            // position, so a key after a list bullet survives the bullet being taken first.
            if (p.searchedFrom < 0 || (p.match.hasMatch() && p.match.capturedStart(r.group) < pos)) {
                p.match = r.re.match(line, pos);
                p.searchedFrom = pos;
            }
            if (!p.match.hasMatch() || p.match.capturedLength(r.group) <= 0)
                continue;
            const int start = p.match.capturedStart(r.group);
            if (start < bestStart) {
                bestStart = start;
                best = static_cast<int>(i);
            }
        }
        if (best < 0)
            break;
        const Rule &r = (*rules)[static_cast<size_t>(best)];
        const auto &m = pending[static_cast<size_t>(best)].match;
        tokens.append({bestStart, static_cast<int>(m.capturedLength(r.group)), r.kind});
        pos = static_cast<int>(m.capturedEnd(r.group));
        pending[static_cast<size_t>(best)].searchedFrom = -1;
    }
    return tokens;
}

} // namespace quorvel::widgets::editor
