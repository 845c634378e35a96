#include "widgets/emoji.h"

#include <QRegularExpression>

namespace quorvel::widgets {

namespace {
const QRegularExpression &emojiExpression()
{
    // Flags (two regional indicators), keycaps, and pictographs with their variation
    // selector, skin-tone modifier and zero-width-joiner continuations.
    static const QRegularExpression re(QStringLiteral(
        "\\p{Regional_Indicator}{2}"
        "|[0-9#*]\\x{FE0F}?\\x{20E3}"
        "|\\p{Extended_Pictographic}[\\x{FE0E}\\x{FE0F}]?\\p{Emoji_Modifier}?"
        "(?:\\x{200D}\\p{Extended_Pictographic}[\\x{FE0E}\\x{FE0F}]?\\p{Emoji_Modifier}?)*"));
    return re;
}
} // namespace

QList<TextRun> emojiRuns(const QString &text)
{
    QList<TextRun> runs;
    qsizetype last = 0;
    auto it = emojiExpression().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > last)
            runs.append({text.mid(last, m.capturedStart() - last), false});
        runs.append({m.captured(), true});
        last = m.capturedEnd();
    }
    if (last < text.size())
        runs.append({text.mid(last), false});
    return runs;
}

QString emojiRichText(const QString &text)
{
    const QList<TextRun> runs = emojiRuns(text);
    bool any = false;
    QString html;
    for (const TextRun &run : runs) {
        if (run.emoji) {
            any = true;
            html += QStringLiteral("<span style=\"font-family:'Twemoji'\">") + run.text.toHtmlEscaped() +
                    QStringLiteral("</span>");
        } else {
            html += run.text.toHtmlEscaped();
        }
    }
    return any ? html : QString();
}

} // namespace quorvel::widgets
