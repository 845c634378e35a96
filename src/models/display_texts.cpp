#include "models/display_texts.h"

#include "l10n/app_localizations.h"

#include <random>

namespace quorvel::models {

namespace TrafficExt {

QString desc(const Traffic &traffic)
{
    return TrafficShowExt::show(NumExt::traffic(traffic.up.toDouble())) + QStringLiteral(" ↑ ")
        + TrafficShowExt::show(NumExt::traffic(traffic.down.toDouble())) + QStringLiteral(" ↓");
}

} // namespace TrafficExt

namespace TrackerInfoExt {

QString progressText(const TrackerInfo &info)
{
    QString text = info.metadata.process;
    if (info.metadata.uid != 0)
        text += QLatin1Char('(') + QString::number(info.metadata.uid) + QLatin1Char(')');
    return text.trimmed();
}

QString desc(const TrackerInfo &info)
{
    const Metadata &m = info.metadata;
    QStringList where;
    if (!m.host.isEmpty())
        where.append(m.host);
    if (!m.destinationIP.isEmpty())
        where.append(m.destinationIP);
    return m.network + QStringLiteral("://") + where.join(QLatin1Char('/')) + QLatin1Char(':') + m.destinationPort;
}

} // namespace TrackerInfoExt

namespace RuleActionExt {

QString descKey(RuleAction action)
{
    QString key = QStringLiteral("ruleAction");
    for (const QString &word : enumNameQ(action).split(QLatin1Char('_'))) {
        if (word.isEmpty())
            continue;
        key += word.left(1).toUpper() + word.mid(1).toLower();
    }
    return key + QStringLiteral("Desc");
}

QString getDesc(RuleAction action, const l10n::AppLocalizations &messages)
{
    return messages.text(descKey(action));
}

} // namespace RuleActionExt

namespace WindowPropsExt {

QSizeF size(const WindowProps &props)
{
    const double width = props.width;
    const double height = props.height;
    if (width < 380 || height < 400 || width > 2400 || height > 1800)
        return QSizeF(820, 780);
    return QSizeF(width, height);
}

} // namespace WindowPropsExt

namespace Utils {

QString generateRandomString()
{
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    std::mt19937 random{std::random_device{}()};
    const int length = std::uniform_int_distribution<int>(0, 180)(random) + 20;
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> letter(0, int(alphabet.size()) - 1);
    std::uniform_int_distribution<int> ideograph(0, 20901);
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        if (coin(random) == 1)
            text += alphabet[letter(random)];
        else
            text += QChar(char16_t(0x4E00 + ideograph(random)));
    }
    return text;
}

} // namespace Utils

} // namespace quorvel::models
