#include "destination_log.h"

#include <QFile>

namespace quorvel::standin {

void recordDestination(const QString &host, quint16 port)
{
    static const QString path = qEnvironmentVariable("QUORVEL_STANDIN_DESTINATIONS");
    if (path.isEmpty())
        return;
    QFile file(path);
    // One write per line in append mode: lines of several cores do not mix.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    file.write(QStringLiteral("%1:%2\n").arg(host).arg(port).toUtf8());
}

} // namespace quorvel::standin
