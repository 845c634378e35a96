#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: scripted replies per path,
// every request recorded. One request per connection.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>

class LoopbackHttpServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool stall = false; // never answer
        /// When set, the body is endless: chunks of `body` one after another,
        /// one every `trickle`, until the client goes.
        std::chrono::milliseconds trickle{0};
    };
    struct Received
    {
        QByteArray method;
        QByteArray target;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // lower-case names
    };

    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (auto *socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }

    void route(const QByteArray &path, Reply reply) { m_routes.insert(path, std::move(reply)); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    [[nodiscard]] QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }

    QList<Received> received;
    std::function<void(const Received &)> onRequest;
    /// Runs after each chunk of an endless body is written.
    std::function<void()> onChunk;
    int chunksSent = 0;

private:
    void accept(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const auto end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            handle(socket, buffer->left(end));
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void handle(QTcpSocket *socket, const QByteArray &head)
    {
        const auto lines = head.split('\n');
        Received request;
        const auto parts = lines.value(0).trimmed().split(' ');
        request.method = parts.value(0);
        request.target = parts.value(1);
        const QUrl targetUrl(QString::fromLatin1(request.target));
        request.path = targetUrl.isRelative() ? targetUrl.path().toLatin1() : targetUrl.path().toLatin1();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const auto colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        received.append(request);
        const Reply reply = m_routes.value(request.path, Reply{404, {}, "not found", false});
        QPointer<QTcpSocket> guard(socket);
        if (reply.trickle.count() > 0) {
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status)
                          + " X\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            const QByteArray chunk = QByteArray::number(reply.body.size(), 16) + "\r\n" + reply.body + "\r\n";
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket, chunk] {
                socket->write(chunk);
                ++chunksSent;
                if (onChunk)
                    onChunk();
            });
            timer->start(reply.trickle);
        } else if (!reply.stall) {
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
            for (const auto &[name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
            out += reply.body;
            socket->write(out);
            socket->disconnectFromHost();
        }
        if (onRequest)
            onRequest(request);
    }

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_routes;
};
