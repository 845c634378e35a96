// The connections page's flow on the stand-in core: two tunnels held open through
// its mixed port appear as rows, the row's close button ends one (its tunnel is
// cut), and close-all ends the rest.
#include "standin_fixture.h"

#include "views/monitoring/connections_view_state.h"
#include "views/monitoring/controller_connections_core.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace quorvel::core;
using namespace quorvel::core::testing;
namespace mon = quorvel::monitoring;

namespace {

/// Accepts connections on 127.0.0.1 and keeps them open until they are closed.
class HoldingServer
{
public:
    HoldingServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    auto out = launch(std::move(task));
    EXPECT_TRUE(spinUntil([&] { return out->done; }));
    if (out->error) {
        ADD_FAILURE() << errorText(*out);
    }
    return out->value ? *out->value : T{};
}

/// A CONNECT tunnel through the mixed port, open once the core has answered.
std::unique_ptr<QTcpSocket> openTunnel(quint16 mixedPort, quint16 target)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, mixedPort);
    if (!socket->waitForConnected(5000)) {
        return nullptr;
    }
    const QByteArray to = "127.0.0.1:" + QByteArray::number(target);
    socket->write("CONNECT " + to + " HTTP/1.1\r\nHost: " + to + "\r\n\r\n");
    QByteArray answer;
    spinUntil([&] {
        answer += socket->readAll();
        return answer.contains("\r\n\r\n") || socket->state() == QAbstractSocket::UnconnectedState;
    });
    return answer.startsWith("HTTP/1.1 200") ? std::move(socket) : nullptr;
}

} // namespace

TEST(ConnectionsOnTheCore, TunnelsAppearThenCloseOneAndCloseAll)
{
    HoldingServer target;
    const quint16 mixedPort = unusedPort();
    StandinFixture f(quorvel::common::QtTimerSource::instance(), QString());

    QFile fixture(QStringLiteral(QUORVEL_FIXTURES_DIR "/profile.yaml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray profile = fixture.readAll();
    profile.replace("@HTTP_PORT@", QByteArray::number(target.port()));
    profile.replace("@DEAD_PORT@", QByteArray::number(unusedPort()));
    profile.replace("mixed-port: 7890", "mixed-port: " + QByteArray::number(mixedPort));
    QDir(f.home()).mkpath(QStringLiteral("profiles"));
    for (const char *name : {"profiles/1.yaml", "config.yaml"}) {
        QFile out(QDir(f.home()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(profile);
    }
    EXPECT_EQ(awaitTask(f.controller->preload()), QString());
    ASSERT_TRUE(awaitTask(f.controller->init(10)));
    quorvel::models::SetupParams setup;
    setup.testUrl = QStringLiteral("http://127.0.0.1:%1/generate_204").arg(target.port());
    ASSERT_EQ(awaitTask(f.controller->setupConfig(setup)), QString());
    ASSERT_TRUE(awaitTask(f.controller->startListener()));

    std::vector<std::unique_ptr<QTcpSocket>> tunnels;
    for (int i = 0; i < 3; ++i) {
        tunnels.push_back(openTunnel(mixedPort, target.port()));
        ASSERT_NE(tunnels.back(), nullptr) << "tunnel " << i;
    }

    mon::ConnectionsViewState page(std::make_shared<mon::ControllerConnectionsCore>(*f.controller),
                                   quorvel::common::QtTimerSource::instance());
    page.start();
    ASSERT_TRUE(spinUntil([&] { return page.model()->count() == 3; })) << page.model()->count();
    EXPECT_FALSE(page.coreNotAnswering());
    const auto &first = page.model()->itemAt(0);
    EXPECT_EQ(first.metadata.destinationPort, QString::number(target.port()));
    EXPECT_FALSE(first.id.isEmpty());

    // One row's close button: that row goes, and one tunnel is cut by the core.
    page.closeConnection(first.id);
    ASSERT_TRUE(spinUntil([&] { return page.model()->count() == 2; }));
    EXPECT_EQ(page.model()->rowOfKey(first.id), -1);
    const auto cut = [&tunnels] {
        int n = 0;
        for (auto &t : tunnels) {
            t->waitForReadyRead(1);
            n += t->state() == QAbstractSocket::UnconnectedState ? 1 : 0;
        }
        return n;
    };
    EXPECT_TRUE(spinUntil([&] { return cut() == 1; }));

    // Close-all: the list empties and every tunnel is cut.
    page.closeAll();
    ASSERT_TRUE(spinUntil([&] { return page.model()->count() == 0; }));
    EXPECT_TRUE(spinUntil([&] { return cut() == 3; }));

    EXPECT_TRUE(awaitTask(f.controller->stopListener()));
}
