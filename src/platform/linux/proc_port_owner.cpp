#include "platform/port_owner.h"

#include <QFile>

namespace quorvel::platform {

ProcPortOwnerCheck::ProcPortOwnerCheck(quint32 expectedUid, QString procRoot)
    : m_expectedUid(expectedUid), m_procRoot(std::move(procRoot))
{
}

bool ProcPortOwnerCheck::isServedByHelper(const HelperConnection &connection)
{
    // The owner column is the socket's own owner, which an accepted connection
    // inherits from its listener, and it is readable without rights over the
    // helper's process (its file descriptors are closed to ordinary users).
    QList<TcpSocketEntry> entries;
    bool readAny = false;
    for (const char *table : {"/net/tcp", "/net/tcp6"}) {
        QFile file(m_procRoot + QLatin1String(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        readAny = true;
        entries += parseProcNetTcp(file.readAll());
    }
    return readAny && connectionServedBy(entries, connection, m_expectedUid);
}

std::shared_ptr<PortOwnerCheck> makePlatformPortOwnerCheck()
{
    return std::make_shared<ProcPortOwnerCheck>(0);
}

} // namespace quorvel::platform
