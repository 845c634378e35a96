// The helper client against a loopback fake helper (including one whose port
// owner is not the expected one and so must never see the secret) and against
// the real helper program.
#include "platform/helper_client.h"
#include "platform/port_owner.h"

#include "silent_port.h"

#include <quorvel/build_settings.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel::platform;

namespace {

const QByteArray kSecret = QByteArray(64, 'a');

// ---------------------------------------------------------------------------
// Pure parts

TEST(HelperClientParsing, ProcNetTcpLines)
{
    const QByteArray text =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:BB52 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 123 1 0 100 0 0 10 0\n"
        "   1: 0100007F:BB52 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000        0 456 1 0 20 4 30 10 -1\n"
        "   2: garbage line\n"
        "   3: 0100007F0:BB52 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 7 1\n"
        "   0: 00000000000000000000000001000000:1F90 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000  1000 0 789 1\n"
        "   1: 0000000000000000FFFF00000100007F:1F90 0000000000000000FFFF00000100007F:D431 01 00000000:00000000 00:00000000 00000000  0 0 790 1\n";
    const QHostAddress loopback(QStringLiteral("127.0.0.1"));
    const QHostAddress any(QStringLiteral("0.0.0.0"));
    const QHostAddress loopback6(QStringLiteral("::1"));
    const QHostAddress any6(QStringLiteral("::"));
    const QHostAddress mapped(QStringLiteral("::ffff:127.0.0.1"));
    const auto entries = parseProcNetTcp(text);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], (TcpSocketEntry{loopback, 0xBB52, any, 0, kTcpListen, 0, 123}));
    EXPECT_EQ(entries[1], (TcpSocketEntry{loopback, 0xBB52, loopback, 0xD431, kTcpEstablished, 1000, 456}));
    EXPECT_EQ(entries[2], (TcpSocketEntry{loopback6, 0x1F90, any6, 0, kTcpListen, 1000, 789}));
    EXPECT_EQ(entries[3], (TcpSocketEntry{mapped, 0x1F90, mapped, 0xD431, kTcpEstablished, 0, 790}));
}

// The owner rule read from /proc/net/tcp and tcp6 texts as the kernel writes
// them: the helper listens on port 0xB84A, the client's end is port 0xD431.
TEST(HelperClientParsing, OwnerRuleFromTheKernelTables)
{
    const auto line = [](const char *local, const char *remote, const char *state, int uid) {
        return QByteArray("   0: ") + local + ' ' + remote + ' ' + state
            + " 00000000:00000000 00:00000000 00000000 " + QByteArray::number(uid) + " 0 4242 1 0 100 0 0 10 0\n";
    };
    constexpr auto v4Loopback = "0100007F:B84A";
    constexpr auto v4Any = "00000000:B84A";
    constexpr auto v4Client = "0100007F:D431";
    constexpr auto v4OtherClient = "0100007F:1A0A";
    constexpr auto v4None = "00000000:0000";
    constexpr auto v6Loopback = "00000000000000000000000001000000:B84A";
    constexpr auto v6Any = "00000000000000000000000000000000:B84A";
    constexpr auto v6Client = "00000000000000000000000001000000:D431";
    constexpr auto v6Mapped = "0000000000000000FFFF00000100007F:B84A";
    constexpr auto v6MappedClient = "0000000000000000FFFF00000100007F:D431";
    constexpr auto v6None = "00000000000000000000000000000000:0000";
    constexpr int root = 0;
    constexpr int user = 1000;
    const QByteArray rootListener = line(v4Loopback, v4None, "0A", root);
    struct Case
    {
        const char *name;
        QByteArray tcp;
        QByteArray tcp6;
        bool overIPv6;
        bool expected;
    };
    const Case cases[] = {
        {"root listener only", rootListener, {}, false, true},
        {"root listener and our accepted socket", rootListener + line(v4Loopback, v4Client, "01", root), {}, false, true},
        {"an IPv6-only listener of another user on [::]", rootListener, line(v6Any, v6None, "0A", user), false, true},
        {"another user's listener on [::1]", rootListener, line(v6Loopback, v6None, "0A", user), false, true},
        {"others' sockets elsewhere on the port",
         rootListener + line(v4Loopback, v4OtherClient, "01", user), {}, false, true},
        {"accepted by root on a dual-stack socket", {},
         line(v6Any, v6None, "0A", root) + line(v6Mapped, v6MappedClient, "01", root), false, true},
        {"our accepted socket shows even when the listener is gone", line(v4Loopback, v4Client, "01", root), {}, false,
         true},
        {"impostor listener", line(v4Loopback, v4None, "0A", user), {}, false, false},
        {"impostor on the any-address", rootListener + line(v4Any, v4None, "0A", user), {}, false, false},
        {"our connection accepted by an impostor", rootListener + line(v4Loopback, v4Client, "01", user), {}, false,
         false},
        {"only a time-wait trace of our connection", line(v4Loopback, v4Client, "06", root) + line(v4Loopback, v4None, "0A", user),
         {}, false, false},
        {"only another user's IPv6 listener", {}, line(v6Any, v6None, "0A", user), false, false},
        {"empty tables", {}, {}, false, false},
        {"over IPv6: root on [::1], an impostor on 127.0.0.1", line(v4Loopback, v4None, "0A", user),
         line(v6Loopback, v6None, "0A", root), true, true},
        {"over IPv6: our connection accepted by root", {}, line(v6Loopback, v6Client, "01", root), true, true},
        {"over IPv6: impostor on [::]", {}, line(v6Loopback, v6None, "0A", root) + line(v6Any, v6None, "0A", user), true,
         false},
    };
    const QByteArray head = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    for (const auto &c : cases) {
        QTemporaryDir proc;
        ASSERT_TRUE(proc.isValid());
        ASSERT_TRUE(QDir(proc.path()).mkpath(QStringLiteral("net")));
        for (const auto &[name, content] : {std::pair{"net/tcp", c.tcp}, std::pair{"net/tcp6", c.tcp6}}) {
            QFile file(proc.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(head + content);
        }
        const QHostAddress helper(QString::fromLatin1(c.overIPv6 ? "::1" : "127.0.0.1"));
        ProcPortOwnerCheck check(0, proc.path());
        EXPECT_EQ(check.isServedByHelper(HelperConnection{helper, 0xB84A, helper, 0xD431}), c.expected) << c.name;
    }
}

TEST(HelperClientParsing, SecretAndReply)
{
    EXPECT_EQ(parseHelperSecret(kSecret), kSecret);
    EXPECT_EQ(parseHelperSecret(kSecret + "\n"), kSecret);
    EXPECT_EQ(parseHelperSecret(kSecret + "\r\n"), kSecret);
    EXPECT_FALSE(parseHelperSecret(kSecret + "\n\n"));
    EXPECT_FALSE(parseHelperSecret(QByteArray(64, 'A')));
    EXPECT_FALSE(parseHelperSecret(QByteArray(63, 'a')));

    const auto full = parseHelperReply("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", false);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 200);
    EXPECT_EQ(full->body, "abc");
    EXPECT_FALSE(parseHelperReply("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nab", true));
    EXPECT_FALSE(parseHelperReply("HTTP/1.1 200 OK\r\nContent-Len", false));
    const auto untilClose = parseHelperReply("HTTP/1.1 401 Unauthorized\r\n\r\nno", true);
    ASSERT_TRUE(untilClose);
    EXPECT_EQ(untilClose->status, 401);
    EXPECT_FALSE(parseHelperReply("SSH-2.0-OpenSSH\r\n\r\n", true));
}

// ---------------------------------------------------------------------------
// Loopback fake helper

class FakeHelper
{
public:
    FakeHelper()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (auto *socket = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    auto &buffer = buffers[socket];
                    buffer += socket->readAll();
                    const auto end = buffer.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const auto length = QRegularExpression(QStringLiteral("Content-Length: (\\d+)"))
                                            .match(QString::fromLatin1(buffer))
                                            .captured(1)
                                            .toInt();
                    if (buffer.size() < end + 4 + length)
                        return;
                    requests.append(buffer);
                    if (!answers)
                        return;
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // A later connection's socket may get this one's address.
                QObject::connect(socket, &QObject::destroyed, &server, [this, socket] { buffers.erase(socket); });
            }
        });
    }

    [[nodiscard]] quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    int status = 200;
    QByteArray body;
    bool answers = true;
    int connections = 0;
    QList<QByteArray> requests;
    std::map<QTcpSocket *, QByteArray> buffers;
};

class HelperClientFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        secretPath = dir.filePath(QStringLiteral("helper-secret"));
        QFile file(secretPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kSecret + "\n");
    }

    HelperClient client(quint32 expectedOwner)
    {
        HelperClientOptions options;
        options.port = helper.port();
        options.expectedDigest = QStringLiteral("d1gest");
        options.secretFilePath = secretPath;
        options.corePath = QStringLiteral("/opt/quorvel/QuorvelCore");
        options.ownerCheck = std::make_shared<ProcPortOwnerCheck>(expectedOwner);
        return HelperClient(options);
    }

    QTemporaryDir dir;
    QString secretPath;
    FakeHelper helper;
    const quint32 me = static_cast<quint32>(::geteuid());
};

TEST_F(HelperClientFake, PingComparesTheDigestExactly)
{
    struct Case
    {
        QByteArray body;
        int status;
        bool expected;
    };
    const Case cases[] = {
        {"d1gest", 200, true},  {"D1GEST", 200, false}, {"d1gest\n", 200, false},
        {"d1gest", 500, false}, {"", 200, false},
    };
    for (const auto &c : cases) {
        helper.body = c.body;
        helper.status = c.status;
        auto subject = client(me);
        EXPECT_EQ(QCoro::waitFor(subject.pingHelper()), c.expected) << c.body.constData() << ' ' << c.status;
    }
    // The ping carries no secret.
    for (const auto &request : helper.requests) {
        EXPECT_TRUE(request.startsWith("GET /ping HTTP/1.1\r\n"));
        EXPECT_FALSE(request.contains(kSecret));
    }
}

TEST_F(HelperClientFake, StartAndStopSendTheSecretAndNeedAnEmptyBody)
{
    auto subject = client(me);
    helper.body = "";
    EXPECT_TRUE(QCoro::waitFor(subject.startCoreByHelper(QStringLiteral("/run/user/0/quorvel/QuorvelCore_12"))));
    ASSERT_EQ(helper.requests.size(), 1);
    const auto &start = helper.requests.front();
    EXPECT_TRUE(start.startsWith("POST /start HTTP/1.1\r\n"));
    EXPECT_TRUE(start.contains("\r\nX-Quorvel-Helper-Token: " + kSecret + "\r\n"));
    EXPECT_TRUE(start.contains("\r\nContent-Type: application/json\r\n"));
    EXPECT_TRUE(start.endsWith(R"({"arg":"/run/user/0/quorvel/QuorvelCore_12","path":"/opt/quorvel/QuorvelCore"})"));

    EXPECT_TRUE(QCoro::waitFor(subject.stopCoreByHelper()));
    ASSERT_EQ(helper.requests.size(), 2);
    EXPECT_TRUE(helper.requests[1].startsWith("POST /stop HTTP/1.1\r\n"));
    EXPECT_TRUE(helper.requests[1].contains(kSecret));

    // A digest mismatch is answered with 200 and an explanation: a refusal.
    helper.body = "The SHA256 hash of the program requesting execution is: 00";
    EXPECT_FALSE(QCoro::waitFor(subject.startCoreByHelper(QStringLiteral("/run/user/0/quorvel/QuorvelCore_12"))));
    helper.body = "";
    helper.status = 401;
    EXPECT_FALSE(QCoro::waitFor(subject.stopCoreByHelper()));
}

TEST_F(HelperClientFake, ImpostorOnThePortNeverReceivesTheSecret)
{
    helper.body = "d1gest";
    auto subject = client(me + 1);
    EXPECT_FALSE(QCoro::waitFor(subject.pingHelper()));
    EXPECT_FALSE(QCoro::waitFor(subject.startCoreByHelper(QStringLiteral("/run/user/0/quorvel/QuorvelCore_1"))));
    EXPECT_FALSE(QCoro::waitFor(subject.stopCoreByHelper()));
    EXPECT_EQ(helper.connections, 3); // it was reached, and then told nothing
    EXPECT_TRUE(helper.requests.isEmpty());
    for (const auto &[socket, buffer] : helper.buffers)
        EXPECT_TRUE(buffer.isEmpty());
}

TEST_F(HelperClientFake, MissingSecretSendsNothingAndNothingListeningIsFalse)
{
    QFile::remove(secretPath);
    auto subject = client(me);
    EXPECT_FALSE(QCoro::waitFor(subject.stopCoreByHelper()));
    EXPECT_EQ(helper.connections, 0);

    const auto port = helper.port();
    helper.server.close();
    HelperClientOptions options;
    options.port = port;
    options.ownerCheck = std::make_shared<ProcPortOwnerCheck>(me);
    HelperClient closed(options);
    EXPECT_FALSE(QCoro::waitFor(closed.pingHelper()));
}

TEST_F(HelperClientFake, SilentPeerEndsTheCallAtItsLimit)
{
    using namespace std::chrono_literals;
    // Reached and sent the request, but no answer comes.
    helper.answers = false;
    auto options = client(me).options();
    options.timeout = 300ms;
    HelperClient unanswered(options);
    EXPECT_FALSE(QCoro::waitFor(unanswered.pingHelper()));
    EXPECT_EQ(helper.requests.size(), 1);

    // The connection itself is never taken.
    quorvel::platform::testing::SilentPort silent;
    ASSERT_TRUE(silent.isSilent());
    options.port = silent.port();
    HelperClient unreachable(options);
    EXPECT_FALSE(QCoro::waitFor(unreachable.stopCoreByHelper()));
    EXPECT_EQ(helper.connections, 1);
}

// The exit's bound: a call still in flight when its grace runs out is cancelled
// and has ended (its task finished, false) when settle() returns, long before
// the call's own limit; a call that ends within the grace keeps its answer.
TEST_F(HelperClientFake, SettleEndsTheCallsStillInFlight)
{
    using namespace std::chrono_literals;
    quorvel::platform::testing::SilentPort silent;
    ASSERT_TRUE(silent.isSilent());
    struct Case
    {
        const char *name;
        bool reachable; // else the connection is never taken
        bool answers;
        bool expected;
    };
    const Case cases[] = {
        {"the connection is never taken", false, false, false},
        {"connected, no answer comes", true, false, false},
        {"the answer comes within the grace", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        helper.answers = c.answers;
        helper.body = "";
        auto options = client(me).options();
        options.timeout = 60s; // far beyond any wait of this test
        if (!c.reachable)
            options.port = silent.port();
        HelperClient subject(options);
        auto stop = subject.stopCoreByHelper();
        EXPECT_EQ(subject.pendingCalls(), 1);
        QElapsedTimer waited;
        waited.start();
        QCoro::waitFor(subject.settle(300ms));
        EXPECT_LT(waited.elapsed(), 30'000) << "settle() waited for the call's own limit";
        EXPECT_EQ(subject.pendingCalls(), 0);
        ASSERT_TRUE(stop.isReady()) << "the call is still suspended";
        EXPECT_EQ(QCoro::waitFor(std::move(stop)), c.expected);
    }
    // Nothing in flight: settle() returns at once.
    HelperClient idle(client(me).options());
    QCoro::waitFor(idle.settle(60s));
    EXPECT_EQ(idle.pendingCalls(), 0);
}

// ---------------------------------------------------------------------------
// The real helper program

TEST(HelperClientRealHelper, PingStopAndRefusedStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto secretPath = dir.filePath(QStringLiteral("helper-secret"));
    {
        QFile file(secretPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kSecret + "\n");
    }
    ::chmod(QFile::encodeName(secretPath).constData(), 0600);

    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::SeparateChannels);
    daemon.start(QStringLiteral(QUORVEL_HELPER_DAEMON),
                 {QStringLiteral("--secret-file"), secretPath, QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    QByteArray out;
    while (!out.contains('\n') && daemon.waitForReadyRead(5000))
        out += daemon.readAllStandardOutput();
    const auto match = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(out));
    ASSERT_TRUE(match.hasMatch()) << out.constData() << daemon.readAllStandardError().constData();

    HelperClientOptions options;
    options.port = static_cast<quint16>(match.captured(1).toUInt());
    options.secretFilePath = secretPath;
    options.corePath = dir.filePath(QStringLiteral("QuorvelCore"));
    options.ownerCheck = std::make_shared<ProcPortOwnerCheck>(static_cast<quint32>(::geteuid()));
    HelperClient client(options);
    EXPECT_TRUE(QCoro::waitFor(client.pingHelper()));
    EXPECT_TRUE(QCoro::waitFor(client.stopCoreByHelper()));
    // No core file with the built-in digest exists: the helper explains and refuses.
    EXPECT_FALSE(QCoro::waitFor(client.startCoreByHelper(QStringLiteral("/tmp/quorvel-test/QuorvelCore_3"))));

    // The wrong secret is refused by the helper.
    const auto wrongPath = dir.filePath(QStringLiteral("wrong-secret"));
    {
        QFile file(wrongPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, 'b'));
    }
    options.secretFilePath = wrongPath;
    HelperClient wrong(options);
    EXPECT_FALSE(QCoro::waitFor(wrong.stopCoreByHelper()));

    // Owned by root, as the installed service is; the default expectation passes.
    if (::geteuid() == 0) {
        options.secretFilePath = secretPath;
        options.ownerCheck = nullptr;
        HelperClient platformCheck(options);
        EXPECT_TRUE(QCoro::waitFor(platformCheck.pingHelper()));
    }

    daemon.terminate();
    EXPECT_TRUE(daemon.waitForFinished(5000));
}

} // namespace
