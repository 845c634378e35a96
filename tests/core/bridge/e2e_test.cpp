// End to end: start the stand-in core, apply a profile, read the groups, change a
// proxy, run delay tests and fetch a page from a loopback server through the core's
// mixed port (plain HTTP and a CONNECT tunnel).
#include "standin_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace quorvel::core;
using namespace quorvel::core::testing;
namespace models = quorvel::models;

namespace {

// The stand-in cores this process has started and not yet reaped (zombies
// included), from /proc: "pid (name) state ppid ...".
QStringList coreChildren()
{
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const qsizetype close = text.lastIndexOf(u')');
        const QString name = text.mid(text.indexOf(u'(') + 1, close - text.indexOf(u'(') - 1);
        const QStringList rest = text.mid(close + 2).split(u' ');
        if (rest.size() > 1 && rest[1] == self && name.startsWith(QStringLiteral("QuorvelCore")))
            found.append(pid + u':' + rest[0]);
    }
    return found;
}

// Answers every request with a fixed page and closes the connection.
class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    requests.push_back(buffer->left(buffer->indexOf("\r\n")));
                    const QByteArray body = "hello through the stand-in";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Sends raw bytes to the mixed port and collects the answer until the server closes.
QByteArray exchange(quint16 port, const QByteArray &first, const QByteArray &afterConnect = {})
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "connect failed";
    socket.write(first);
    QByteArray answer;
    bool sentSecond = afterConnect.isEmpty();
    spinUntil([&] {
        answer += socket.readAll();
        if (!sentSecond && answer.contains("\r\n\r\n")) {
            socket.write(afterConnect);
            sentSecond = true;
        }
        return socket.state() == QAbstractSocket::UnconnectedState && socket.bytesAvailable() == 0;
    });
    return answer + socket.readAll();
}

template<typename T>
T await(QCoro::Task<T> task)
{
    auto out = launch(std::move(task));
    EXPECT_TRUE(spinUntil([&] { return out->done; }));
    if (out->error)
        ADD_FAILURE() << errorText(*out);
    return out->value ? *out->value : T{};
}

QStringList names(const Group &group)
{
    QStringList out;
    for (const auto &p : group.all)
        out << p.name;
    return out;
}

TEST(CoreBridgeEndToEnd, ProfileGroupsProxyDelayAndTraffic)
{
    LoopbackHttpServer http;
    ASSERT_NE(http.port(), 0);
    const quint16 mixedPort = freePort();
    const quint16 deadPort = freePort();
    StandinFixture f(quorvel::common::QtTimerSource::instance(), QString());

    // The profile, with the live ports filled in.
    QFile fixture(QStringLiteral(QUORVEL_FIXTURES_DIR "/profile.yaml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray profile = fixture.readAll();
    profile.replace("@HTTP_PORT@", QByteArray::number(http.port()));
    profile.replace("@DEAD_PORT@", QByteArray::number(deadPort));
    profile.replace("mixed-port: 7890", "mixed-port: " + QByteArray::number(mixedPort));
    QDir(f.home()).mkpath(QStringLiteral("profiles"));
    {
        QFile out(QDir(f.home()).filePath(QStringLiteral("profiles/1.yaml")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(profile);
    }

    // The stand-in notes every destination it is asked to reach.
    QTemporaryDir records;
    const QString destinations = records.filePath(QStringLiteral("destinations.log"));
    qputenv("QUORVEL_STANDIN_DESTINATIONS", QFile::encodeName(destinations));
    const auto reached = [&destinations] {
        QFile record(destinations);
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                : QStringList();
    };

    EXPECT_EQ(await(f.controller->preload()), QString());
    qunsetenv("QUORVEL_STANDIN_DESTINATIONS");
    ASSERT_TRUE(f.controller->isCompleted());
    EXPECT_TRUE(await(f.controller->init(10)));
    EXPECT_TRUE(await(f.controller->isInit()));
    f.controller->startLog();

    // The parsed profile keeps key order and scalar types, rules under "rules".
    const json config = await(f.controller->getConfig(1));
    std::vector<std::string> keys;
    for (auto it = config.begin(); it != config.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"mixed-port", "mode", "log-level", "node-defaults", "proxies",
                                              "proxy-groups", "proxy-providers", "rules"}));
    EXPECT_EQ(config["proxies"][1]["port"], json(http.port()));
    EXPECT_EQ(config["proxies"][1]["udp"], json(true));
    EXPECT_EQ(config["proxies"][1]["cipher"], json("aes-128-gcm"));
    EXPECT_EQ(config["rules"].size(), 2u);
    EXPECT_EQ(await(f.controller->validateConfig(f.controller->profilePath(1))), QString());
    EXPECT_FALSE(await(f.controller->validateConfigWithData(QStringLiteral("proxies: [1, 2]"))).isEmpty());

    // Apply it: the final configuration is written as config.yaml in the home folder.
    {
        QFile out(QDir(f.home()).filePath(QStringLiteral("config.yaml")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(profile);
    }
    models::SetupParams setup;
    setup.testUrl = QStringLiteral("http://127.0.0.1:%1/generate_204").arg(http.port());
    EXPECT_EQ(await(f.controller->setupConfig(setup)), QString());
    EXPECT_TRUE(await(f.controller->startListener()));

    auto groups = await(f.controller->getProxiesGroups(setup.testUrl, {}, {}, models::ProxiesSortType::none));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].name, "Proxy");
    EXPECT_EQ(groups[0].type, models::GroupType::Selector);
    EXPECT_EQ(groups[0].hidden, std::optional<bool>(false));
    EXPECT_EQ(names(groups[0]), (QStringList{"Auto", "node-a", "node-b", "node-dead"}));
    EXPECT_EQ(groups[0].now, std::optional<QString>("Auto"));
    EXPECT_EQ(groups[1].name, "Auto");
    EXPECT_EQ(groups[1].type, models::GroupType::URLTest);
    EXPECT_EQ(groups[1].testUrl, std::optional<QString>("http://127.0.0.1/generate_204"));
    EXPECT_EQ(groups[2].name, "GLOBAL");

    // Change the proxy.
    EXPECT_EQ(await(f.controller->changeProxy({"Proxy", "node-b"})), QString());
    EXPECT_FALSE(await(f.controller->changeProxy({"Auto", "node-a"})).isEmpty());
    groups = await(f.controller->getProxiesGroups(setup.testUrl, {}, {{"Proxy", "node-b"}}, models::ProxiesSortType::name));
    EXPECT_EQ(groups[0].now, std::optional<QString>("node-b"));
    EXPECT_EQ(names(groups[0]), (QStringList{"Auto", "node-a", "node-b", "node-dead"}));

    // Delay tests: the TCP connect time to each proxy's server.
    const Delay alive = await(f.controller->getDelay(setup.testUrl, QStringLiteral("node-a")));
    EXPECT_EQ(alive.name, "node-a");
    EXPECT_EQ(alive.url, setup.testUrl);
    ASSERT_TRUE(alive.value);
    EXPECT_GT(*alive.value, 0);
    EXPECT_EQ(await(f.controller->getDelay(setup.testUrl, QStringLiteral("node-dead"))).value, std::optional<int>(-1));
    EXPECT_GT(await(f.controller->getDelay(setup.testUrl, QStringLiteral("Proxy"))).value.value_or(-1), 0);

    // The delay tests' destinations were noted, the dead one included.
    const QString deadDestination = QStringLiteral("127.0.0.1:%1").arg(deadPort);
    EXPECT_TRUE(reached().contains(deadDestination)) << reached().join(u' ').toStdString();

    // Traffic through the mixed port: plain HTTP and a CONNECT tunnel.
    const QByteArray target = "127.0.0.1:" + QByteArray::number(http.port());
    const auto reachedTarget = [&] { return reached().count(QString::fromLatin1(target)); };
    const qsizetype targetBefore = reachedTarget();
    const QByteArray plain =
        exchange(mixedPort, "GET http://" + target + "/hello HTTP/1.1\r\nHost: " + target + "\r\nProxy-Connection: keep-alive\r\n\r\n");
    EXPECT_TRUE(plain.startsWith("HTTP/1.1 200 OK")) << plain.constData();
    EXPECT_TRUE(plain.endsWith("hello through the stand-in")) << plain.constData();
    const QByteArray tunnel = exchange(mixedPort, "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n",
                                       "GET /tunnel HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
    EXPECT_TRUE(tunnel.startsWith("HTTP/1.1 200 Connection established\r\n\r\nHTTP/1.1 200 OK")) << tunnel.constData();
    EXPECT_TRUE(tunnel.endsWith("hello through the stand-in"));
    EXPECT_EQ(http.requests, (QList<QByteArray>{"GET /hello HTTP/1.1", "GET /tunnel HTTP/1.1"}));
    // Each of the two was noted once, and nothing else beyond the delay tests.
    EXPECT_EQ(reachedTarget() - targetBefore, 2) << reached().join(u' ').toStdString();
    for (const QString &destination : reached())
        EXPECT_TRUE(destination == QString::fromLatin1(target) || destination == deadDestination)
            << destination.toStdString();

    const Traffic total = await(f.controller->getTotalTraffic(false));
    EXPECT_GT(total.up.toDouble(), 0);
    EXPECT_GT(total.down.toDouble(), 0);
    ASSERT_TRUE(spinUntil([&] {
        return f.eventLog.seen.filter(QStringLiteral("request:")).size() == 2;
    }));
    EXPECT_FALSE(f.eventLog.seen.filter(QStringLiteral("log:[TCP]")).isEmpty());
    const auto connections = await(f.controller->getConnections());
    ASSERT_TRUE(connections);

    // Providers and file deletion inside the home folder only.
    const auto providers = await(f.controller->getExternalProviders());
    ASSERT_EQ(providers.size(), 1);
    EXPECT_EQ(providers[0].name, "extra");
    EXPECT_EQ(providers[0].vehicleType, "File");
    EXPECT_FALSE(await(f.controller->getExternalProvider(QStringLiteral("missing"))).has_value());
    QTemporaryDir outside;
    const QString outsideFile = QDir(outside.path()).filePath(QStringLiteral("keep.txt"));
    QFile(outsideFile).open(QIODevice::WriteOnly);
    EXPECT_FALSE(await(f.controller->deleteFile(outsideFile)).isEmpty());
    EXPECT_FALSE(await(f.controller->deleteFile(f.home() + QStringLiteral("/../escape"))).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    EXPECT_EQ(await(f.controller->deleteFile(f.controller->profilePath(1))), QString());
    EXPECT_FALSE(QFileInfo::exists(f.controller->profilePath(1)));
    EXPECT_GT(await(f.controller->getMemory()), 0);

    EXPECT_TRUE(await(f.controller->stopListener()));
    EXPECT_TRUE(await(f.controller->shutdown(true)));
    EXPECT_FALSE(f.controller->isCompleted());
    ASSERT_TRUE(spinUntil([&] { return f.eventLog.has(QStringLiteral("crash:core done")); }));

    // A new core can be started after a shutdown; it starts uninitialised.
    EXPECT_EQ(await(f.controller->preload()), QString());
    EXPECT_TRUE(f.controller->isCompleted());
    EXPECT_FALSE(await(f.controller->isInit()));
    EXPECT_FALSE(coreChildren().isEmpty());
    EXPECT_TRUE(await(f.controller->destroy()));
    EXPECT_FALSE(f.controller->isCompleted());
    // The core is reaped before destroy() returns, not left to be killed by its
    // QProcess's destructor when the application quits.
    EXPECT_TRUE(coreChildren().isEmpty()) << coreChildren().join(u' ').toStdString();
}

} // namespace
