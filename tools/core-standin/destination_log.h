#pragma once
// Every destination the stand-in is asked to reach (a connection through the
// mixed port, a delay test), one "host:port" line each, appended to the file
// named by QUORVEL_STANDIN_DESTINATIONS when it is set. Tests read it to prove
// that nothing they ran reached beyond the loopback range.
#include <QString>

namespace quorvel::standin {

/// Notes one destination before it is reached; nothing without the variable.
void recordDestination(const QString &host, quint16 port);

} // namespace quorvel::standin
