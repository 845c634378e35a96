#pragma once
// The network diagnostics screen's rules as plain functions: which node the
// current-node run measures and where its entry is, the report the user copies
// (addresses and ports partly masked, so it can be pasted into a ticket), the
// TUN adapters read from the adapter listing, and the texts of the panels.
#include "models/runtime.h"
#include "models/value_support.h"
#include "views/monitoring/tcping_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace quorvel::monitoring {

/// What the current-node lookup reads from the application state, once.
struct CurrentNodeInputs {
    models::Mode mode = models::Mode::rule;
    bool hasProfile = false;
    std::optional<QString> currentGroupName; ///< the profile's
    QList<models::Group> groups;             ///< every group the core reported
    QList<models::Group> shownGroups;        ///< the groups shown for the mode
    models::StringMap selectedMap;           ///< the profile's stored selections
};

/// The failure texts of the lookup, as the toasts show them.
struct NodeLookupError {
    QString message;
    bool operator==(const NodeLookupError &) const = default;
};

/// The group whose selection is the current node; none when there is none.
[[nodiscard]] std::optional<QString> effectiveGroupName(const CurrentNodeInputs &in);
/// "DIRECT", "REJECT" and "GLOBAL" in any case: no entry address to measure.
[[nodiscard]] bool isBuiltInProxy(const QString &name);
/// The node a current-node run measures, followed through nested groups.
[[nodiscard]] std::variant<QString, NodeLookupError> currentNodeOf(const CurrentNodeInputs &in);
/// The node text of the current-node panel.
[[nodiscard]] QString currentNodeText(const CurrentNodeInputs &in);
/// The node's entry in the profile's parsed configuration as a target.
[[nodiscard]] std::variant<TcpingTarget, NodeLookupError> nodeEntryTarget(const models::Json &config,
                                                                          const QString &nodeName);

/// "**" and at most the last three digits of the port.
[[nodiscard]] QString maskPort(qint64 port);
/// IPv4 keeps its first two and last parts, IPv6 its first two groups.
[[nodiscard]] QString maskSingleIp(const QString &address);
/// The ", "-joined addresses of an attempt, each masked and with the masked port.
[[nodiscard]] QString maskEndpoint(const QString &addresses, std::optional<qint64> port);
/// The report's header label: a current node hides its address.
[[nodiscard]] QString reportLabel(const TcpingTarget &target);
/// The copied report of a run.
[[nodiscard]] QString tcpingReport(const TcpingTarget &target, const QList<TcpingAttempt> &attempts,
                                   const TcpingSummary &summary);
/// Successes of total in whole percent, halves up; "0%" for no attempt.
[[nodiscard]] QString successRate(const TcpingSummary &summary);

/// The adapter lines of the listing: blank, "---" and disconnected lines dropped.
[[nodiscard]] QStringList extractTunInterfaces(const QString &output);
/// The TUN panel's message for the number of adapters found.
[[nodiscard]] QString tunMessage(qsizetype adapters);

/// The TUN check's result.
struct TunDiagnostics {
    bool tunEnabled = false;
    QStringList adapters;
    QString message;
    bool operator==(const TunDiagnostics &) const = default;
};

} // namespace quorvel::monitoring
