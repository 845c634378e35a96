#pragma once
// The smallest subscription the profiles' end-to-end tests serve: one select group.

#include <QByteArray>
#include <QString>

namespace quorvel::testing {

/// A subscription whose only group is named `group`.
inline QByteArray subscription(const QString &group)
{
    return QStringLiteral("mode: rule\nproxies: []\n"
                          "proxy-groups:\n  - {name: %1, type: select, proxies: [DIRECT]}\n"
                          "rules:\n  - MATCH,%1\n")
        .arg(group)
        .toUtf8();
}

} // namespace quorvel::testing
