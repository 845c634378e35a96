#pragma once
// Splitting text into emoji and plain runs, so that emoji are set in the colour
// emoji face ("Twemoji") while the rest keeps the caller's style.

#include <QList>
#include <QString>

namespace quorvel::widgets {

struct TextRun {
    QString text;
    bool emoji = false;
    bool operator==(const TextRun &) const = default;
};

/// Left to right: plain text between matches, each emoji sequence as one run. An empty
/// text gives no run; a text without emoji gives one plain run.
[[nodiscard]] QList<TextRun> emojiRuns(const QString &text);
/// Rich text with every emoji run in a "Twemoji" span and the rest escaped; empty when
/// the text holds no emoji (callers then show it as plain text).
[[nodiscard]] QString emojiRichText(const QString &text);

} // namespace quorvel::widgets
