#include "core/bridge/friendly_error.h"

#include <QRegularExpression>

namespace quorvel::core {

namespace {
QString extractListenPort(const QString &text)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("listen tcp [^:]+:(\\d+)")),
        QRegularExpression(QStringLiteral(":(\\d+):\\s*bind")),
    };
    for (const auto &pattern : patterns) {
        const auto match = pattern.match(text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}
} // namespace

QString friendlyUserError(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    const QString lower = trimmed.toLower();
    const bool portInUse = lower.contains(QLatin1String("only one usage of each socket address"))
                           || lower.contains(QLatin1String("address already in use")) || lower.contains(QLatin1String("bind:"));
    const bool listener = lower.contains(QLatin1String("mixed")) || lower.contains(QLatin1String("http"))
                          || lower.contains(QLatin1String("socks")) || lower.contains(QLatin1String("listen tcp"));
    if (!portInUse || !listener)
        return trimmed;
    QString port = extractListenPort(trimmed);
    if (port.isEmpty())
        port = QStringLiteral("7890");
    return QStringLiteral("本地代理端口 %1 被占用，请关闭占用该端口的程序，或在设置中修改本地端口后重试。").arg(port);
}

} // namespace quorvel::core
