#pragma once
// A DIRECT-only mixed port on 127.0.0.1: HTTP CONNECT tunnels and plain HTTP
// requests in absolute form, relayed straight to their destination. Counts the bytes
// it relays and keeps the open connections in the core's connection shape.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <nlohmann/json.hpp>

namespace quorvel::standin {

using json = nlohmann::ordered_json;

class MixedPort : public QObject
{
    Q_OBJECT
public:
    explicit MixedPort(QObject *parent = nullptr);
    ~MixedPort() override;

    // Returns the error text, empty on success.
    QString start(quint16 port);
    void stop();
    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }

    [[nodiscard]] qint64 totalUp() const { return m_totalUp; }
    [[nodiscard]] qint64 totalDown() const { return m_totalDown; }
    void resetTotals();
    [[nodiscard]] json connections() const;
    void closeAll();
    bool close(const QString &id);

Q_SIGNALS:
    void connectionOpened(const json &info);
    void connectionFailed(const QString &message);

private:
    struct Connection
    {
        QString id;
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
        QByteArray head;
        bool tunnel = false;
        bool established = false;
        QString host;
        quint16 port = 0;
        qint64 upload = 0;
        qint64 download = 0;
        QDateTime start;
        QString sourcePort;
    };
    void onNewConnection();
    void onClientData(const QString &id);
    void onUpstreamConnected(const QString &id);
    void onUpstreamData(const QString &id);
    void finish(const QString &id);
    void fail(const QString &id, const QByteArray &status);
    [[nodiscard]] json describe(const Connection &connection) const;

    QTcpServer m_server;
    QHash<QString, Connection *> m_connections;
    qint64 m_totalUp = 0;
    qint64 m_totalDown = 0;
    quint64 m_nextId = 1;
};

} // namespace quorvel::standin
