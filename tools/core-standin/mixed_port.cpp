#include "mixed_port.h"

#include "destination_log.h"

#include <QHostAddress>
#include <QUrl>

namespace quorvel::standin {

namespace {
constexpr qsizetype kMaxHead = 64 * 1024;
}

MixedPort::MixedPort(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &MixedPort::onNewConnection);
}

MixedPort::~MixedPort()
{
    stop();
}

QString MixedPort::start(quint16 port)
{
    if (m_server.isListening()) {
        if (m_server.serverPort() == port)
            return {};
        m_server.close();
    }
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return QStringLiteral("listen tcp 127.0.0.1:%1: bind: %2").arg(port).arg(m_server.errorString());
    return {};
}

void MixedPort::stop()
{
    m_server.close();
    closeAll();
}

void MixedPort::resetTotals()
{
    m_totalUp = 0;
    m_totalDown = 0;
}

void MixedPort::closeAll()
{
    const auto ids = m_connections.keys();
    for (const auto &id : ids)
        finish(id);
}

bool MixedPort::close(const QString &id)
{
    if (!m_connections.contains(id))
        return false;
    finish(id);
    return true;
}

json MixedPort::describe(const Connection &c) const
{
    const bool isIp = !QHostAddress(c.host).isNull();
    json metadata = json::object();
    metadata["uid"] = 0;
    metadata["network"] = "tcp";
    metadata["type"] = c.tunnel ? "HTTPS" : "HTTP";
    metadata["sourceIP"] = "127.0.0.1";
    metadata["sourcePort"] = c.sourcePort.toStdString();
    metadata["destinationIP"] = isIp ? c.host.toStdString() : "";
    metadata["destinationPort"] = std::to_string(c.port);
    metadata["host"] = isIp ? "" : c.host.toStdString();
    metadata["dnsMode"] = "normal";
    metadata["process"] = "";
    metadata["processPath"] = "";
    metadata["remoteDestination"] = c.host.toStdString();
    metadata["sourceGeoIP"] = json::array();
    metadata["destinationGeoIP"] = json::array();
    metadata["destinationIPASN"] = "";
    metadata["sourceIPASN"] = "";
    metadata["specialRules"] = "";
    metadata["specialProxy"] = "";
    json info = json::object();
    info["id"] = c.id.toStdString();
    info["metadata"] = std::move(metadata);
    info["upload"] = c.upload;
    info["download"] = c.download;
    info["start"] = c.start.toString(Qt::ISODateWithMs).toStdString();
    info["chains"] = json::array({"DIRECT"});
    info["rule"] = "Match";
    info["rulePayload"] = "";
    return info;
}

json MixedPort::connections() const
{
    json list = json::array();
    for (const Connection *c : m_connections) {
        if (c->established)
            list.push_back(describe(*c));
    }
    return list;
}

void MixedPort::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *c = new Connection;
        c->id = QStringLiteral("standin-%1").arg(m_nextId++);
        c->client = socket;
        c->start = QDateTime::currentDateTimeUtc();
        c->sourcePort = QString::number(socket->peerPort());
        m_connections.insert(c->id, c);
        const QString id = c->id;
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { onClientData(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { finish(id); });
    }
}

void MixedPort::fail(const QString &id, const QByteArray &status)
{
    Connection *c = m_connections.value(id);
    if (!c)
        return;
    if (c->client) {
        c->client->write("HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        c->client->disconnectFromHost();
    }
    Q_EMIT connectionFailed(QStringLiteral("%1 for %2:%3").arg(QString::fromLatin1(status), c->host).arg(c->port));
    finish(id);
}

void MixedPort::onClientData(const QString &id)
{
    Connection *c = m_connections.value(id);
    if (!c || !c->client)
        return;
    const QByteArray bytes = c->client->readAll();
    if (c->established) {
        c->upload += bytes.size();
        m_totalUp += bytes.size();
        if (c->upstream)
            c->upstream->write(bytes);
        return;
    }
    c->head.append(bytes);
    if (c->upstream)
        return; // still connecting; the rest is sent once it is up
    const qsizetype end = c->head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (c->head.size() > kMaxHead)
            fail(id, "431 Request Header Fields Too Large");
        return;
    }
    const QByteArray requestLine = c->head.left(c->head.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3) {
        fail(id, "400 Bad Request");
        return;
    }
    if (parts[0] == "CONNECT") {
        const QUrl target = QUrl::fromUserInput(QString::fromLatin1("http://" + parts[1]));
        c->tunnel = true;
        c->host = target.host();
        c->port = static_cast<quint16>(target.port(443));
        c->head.remove(0, end + 4);
    } else {
        const QUrl target(QString::fromLatin1(parts[1]));
        if (!target.isValid() || target.scheme() != QLatin1String("http") || target.host().isEmpty()) {
            fail(id, "400 Bad Request");
            return;
        }
        c->host = target.host();
        c->port = static_cast<quint16>(target.port(80));
        // Origin form towards the server; the proxy's own headers stay here.
        QByteArray rewritten = parts[0] + ' ' + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + ' ' + parts[2] + "\r\n";
        if (rewritten.startsWith(parts[0] + "  "))
            rewritten = parts[0] + " / " + parts[2] + "\r\n";
        const QList<QByteArray> headers = c->head.mid(requestLine.size() + 2, end - requestLine.size() - 2).split('\n');
        for (QByteArray header : headers) {
            header = header.trimmed();
            if (header.isEmpty() || header.toLower().startsWith("proxy-"))
                continue;
            rewritten += header + "\r\n";
        }
        rewritten += "\r\n";
        c->head = rewritten + c->head.mid(end + 4);
    }
    if (c->host.isEmpty() || c->port == 0) {
        fail(id, "400 Bad Request");
        return;
    }
    auto *upstream = new QTcpSocket(this);
    c->upstream = upstream;
    connect(upstream, &QTcpSocket::connected, this, [this, id] { onUpstreamConnected(id); });
    connect(upstream, &QTcpSocket::readyRead, this, [this, id] { onUpstreamData(id); });
    connect(upstream, &QTcpSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError) {
        Connection *conn = m_connections.value(id);
        if (conn && !conn->established)
            fail(id, "502 Bad Gateway");
        else
            finish(id);
    });
    recordDestination(c->host, c->port);
    upstream->connectToHost(c->host, c->port);
}

void MixedPort::onUpstreamConnected(const QString &id)
{
    Connection *c = m_connections.value(id);
    if (!c || !c->client || !c->upstream)
        return;
    c->established = true;
    if (c->tunnel)
        c->client->write("HTTP/1.1 200 Connection established\r\n\r\n");
    if (!c->head.isEmpty()) {
        c->upload += c->head.size();
        m_totalUp += c->head.size();
        c->upstream->write(c->head);
        c->head.clear();
    }
    Q_EMIT connectionOpened(describe(*c));
}

void MixedPort::onUpstreamData(const QString &id)
{
    Connection *c = m_connections.value(id);
    if (!c || !c->upstream)
        return;
    const QByteArray bytes = c->upstream->readAll();
    c->download += bytes.size();
    m_totalDown += bytes.size();
    if (c->client)
        c->client->write(bytes);
}

void MixedPort::finish(const QString &id)
{
    Connection *c = m_connections.take(id);
    if (!c)
        return;
    if (c->upstream) {
        c->upstream->disconnect(this);
        // Hand over what the server sent last before closing our side.
        if (c->client && c->upstream->bytesAvailable() > 0)
            c->client->write(c->upstream->readAll());
        c->upstream->disconnectFromHost();
        c->upstream->deleteLater();
    }
    if (c->client) {
        c->client->disconnect(this);
        c->client->disconnectFromHost();
        c->client->deleteLater();
    }
    delete c;
}

} // namespace quorvel::standin

#include "moc_mixed_port.cpp"
