#include "faults.h"

#include <QStringList>
#include <cstdio>

namespace quorvel::standin {

std::optional<int> Faults::find(const QString &method, FaultKind kind) const
{
    // Asked several times for every request, mostly with no fault set at all: a
    // copy of the list (which a range loop then detaches) cost an allocation each.
    const auto it = byMethod.constFind(method);
    if (it == byMethod.cend())
        return std::nullopt;
    for (const auto &[k, arg] : *it) {
        if (k == kind)
            return arg;
    }
    return std::nullopt;
}

Faults Faults::parse(const QString &text)
{
    static const QHash<QString, FaultKind> kinds{
        {QStringLiteral("late"), FaultKind::late},           {QStringLiteral("noreply"), FaultKind::noReply},
        {QStringLiteral("duplicate"), FaultKind::duplicate}, {QStringLiteral("badcode"), FaultKind::badCode},
        {QStringLiteral("wrongtype"), FaultKind::wrongType}, {QStringLiteral("badutf8"), FaultKind::badUtf8},
        {QStringLiteral("oversize"), FaultKind::oversize},   {QStringLiteral("crashevent"), FaultKind::crashEvent},
    };
    Faults faults;
    for (const QString &raw : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        const QString kind = entry.section(QLatin1Char('='), 0, 0);
        const QString value = entry.section(QLatin1Char('='), 1);
        if (kind == QLatin1String("exitbeforeconnect")) {
            faults.exitBeforeConnect = true;
        } else if (kind == QLatin1String("stallbeforeconnect")) {
            faults.stallBeforeConnect = true;
        } else if (kind == QLatin1String("exitafter")) {
            faults.exitAfter = value.toInt();
        } else if (kinds.contains(kind) && !value.isEmpty()) {
            const QString method = value.section(QLatin1Char(':'), 0, 0);
            const int arg = value.section(QLatin1Char(':'), 1).toInt();
            faults.byMethod[method].append({kinds.value(kind), arg});
        } else {
            std::fprintf(stderr, "ignoring unknown fault entry: %s\n", qPrintable(entry));
        }
    }
    return faults;
}

} // namespace quorvel::standin
