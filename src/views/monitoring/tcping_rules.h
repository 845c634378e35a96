#pragma once
// The TCPing rules of the network diagnostics screen as plain functions: the
// typed target and count, the port of a node's entry, the error words of an
// attempt and the summary of a run. The engine and the screen call them, so
// what a run accepts and reports is decided (and tested) without a network.
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace quorvel::monitoring {

struct TcpingTarget {
    QString host;  ///< a host name or an IP address, without brackets
    qint64 port = 0; ///< wide on purpose: a node's entry port is not range-checked
    QString label;
    bool currentNode = false;
    bool operator==(const TcpingTarget &) const = default;
};

struct TcpingAttempt {
    int sequence = 0;
    bool success = false;
    std::optional<QString> ip;
    qint64 latencyMs = 0; ///< on success only
    QString error;        ///< on failure only
    bool operator==(const TcpingAttempt &) const = default;

    [[nodiscard]] static TcpingAttempt succeeded(int sequence, const QString &ip, qint64 latencyMs);
    [[nodiscard]] static TcpingAttempt failed(int sequence, const QString &error, std::optional<QString> ip = {});
};

struct TcpingSummary {
    int total = 0;
    int successes = 0;
    qint64 minimum = 0;
    qint64 average = 0;
    qint64 maximum = 0;
    bool operator==(const TcpingSummary &) const = default;

    [[nodiscard]] static TcpingSummary fromAttempts(const QList<TcpingAttempt> &attempts);
};

/// The typed target: a host alone, "host:port", "[v6]" or "[v6]:port"; a port
/// written in the target wins over the port field. None when the host is empty
/// or the port is outside 1..65535.
[[nodiscard]] std::optional<TcpingTarget> parseTcpingTarget(const QString &targetField, const QString &portField);
/// 5 when empty or unreadable, else clamped to 1..30.
[[nodiscard]] int parseTcpingCount(const QString &countField);
/// A node entry's "port": an integer as it is, another number cut to its whole
/// part, anything else read as an integer from its text; none when unreadable.
[[nodiscard]] std::optional<qint64> parseTcpingPort(const QVariant &value);
/// True when a port can be dialled; any other port is a failed attempt, never
/// a port wrapped into range.
[[nodiscard]] bool tcpingPortUsable(qint64 port);
/// The words an attempt shows for an error text ("未知错误" for none).
[[nodiscard]] QString tcpingFriendlyError(const std::optional<QString> &error);
/// An error's text for a toast, without the "Exception: " and client prefixes.
[[nodiscard]] QString tcpingCleanError(const QString &error);
/// IPv4 addresses first, each family in the order given.
[[nodiscard]] QStringList ipv4First(const QStringList &addresses);

} // namespace quorvel::monitoring
