#pragma once
// Scripted faults for tests, read from QUORVEL_STANDIN_FAULTS: entries separated by
// ';', each "kind" or "kind=method" or "kind=method:number".
//   late=<method>:<ms>      reply after <ms> milliseconds
//   noreply=<method>        never reply
//   duplicate=<method>      reply twice (the second reply carries the text "duplicate")
//   badcode=<method>        reply with code 5
//   wrongtype=<method>      reply with the number 42 as data
//   badutf8=<method>        reply with invalid UTF-8 inside the data
//   oversize=<method>       send a frame header over the size limit instead of a reply
//   crashevent=<method>     send a crash event before the reply
//   exitbeforeconnect       exit with code 3 before connecting to the pipe
//   stallbeforeconnect      keep running without ever connecting
//   exitafter=<n>           exit with code 0 after answering n requests
// QUORVEL_STANDIN_DESTINATIONS names a file that gets every destination the
// stand-in is asked to reach (destination_log.h).
#include <QHash>
#include <QString>
#include <optional>

namespace quorvel::standin {

enum class FaultKind { late, noReply, duplicate, badCode, wrongType, badUtf8, oversize, crashEvent };

struct Faults
{
    QHash<QString, QList<QPair<FaultKind, int>>> byMethod;
    bool exitBeforeConnect = false;
    bool stallBeforeConnect = false;
    std::optional<int> exitAfter;

    [[nodiscard]] std::optional<int> find(const QString &method, FaultKind kind) const;
    static Faults parse(const QString &text);
};

} // namespace quorvel::standin
