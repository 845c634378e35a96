// Framing, the transport's frame handling, and the local pipe server with its peer
// check and restart.
#include "bridge_test_support.h"

#include "core/bridge/frame_codec.h"
#include "core/bridge/frame_stream.h"
#include "core/bridge/ipc_core_transport.h"
#include "core/bridge/local_pipe_server.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTest>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QLocalServer>
#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorvel::core;
using namespace quorvel::core::testing;

namespace {

// ---- framing ------------------------------------------------------------------

struct DecodeCase
{
    const char *name;
    std::vector<QByteArray> chunks;
    std::vector<QByteArray> expected;
    bool failed;
};

QByteArray frames(std::initializer_list<QByteArray> payloads)
{
    QByteArray out;
    for (const auto &p : payloads)
        out += encodeFrame(p);
    return out;
}

TEST(FrameDecoder, DecodesChunksAsTheyArrive)
{
    const QByteArray two = frames({"{\"a\":1}", "{}"});
    const std::vector<DecodeCase> cases{
        {"one frame whole", {encodeFrame("hello")}, {"hello"}, false},
        {"two frames in one chunk", {two}, {"{\"a\":1}", "{}"}, false},
        {"byte by byte", [&] {
             std::vector<QByteArray> c;
             for (char b : encodeFrame("xyz"))
                 c.push_back(QByteArray(1, b));
             return c;
         }(),
         {"xyz"}, false},
        {"header split", {encodeFrame("abc").left(2), encodeFrame("abc").mid(2)}, {"abc"}, false},
        {"empty payload", {encodeFrame("")}, {""}, false},
        {"incomplete payload waits", {encodeFrame("abcdef").left(7)}, {}, false},
        {"over the cap fails", {encodeFrameHeader(17) + QByteArray(17, 'x')}, {}, true},
        {"frame before an oversized one survives", {encodeFrame("ok") + encodeFrameHeader(1000)}, {"ok"}, true},
    };
    // Each case fed as whole chunks, and written in place by a reader that is given
    // more room than it fills (as a socket read that returns less than asked).
    for (const bool inPlace : {false, true}) {
        for (const auto &c : cases) {
            FrameDecoder decoder(16);
            std::vector<QByteArray> got;
            for (const auto &chunk : c.chunks) {
                if (inPlace) {
                    char *tail = decoder.prepare(chunk.size() + 8);
                    if (tail) {
                        std::memcpy(tail, chunk.constData(), static_cast<std::size_t>(chunk.size()));
                        std::memset(tail + chunk.size(), '#', 8);
                        decoder.commit(chunk.size());
                    }
                } else {
                    decoder.feed(chunk);
                }
                while (auto m = decoder.next())
                    got.push_back(*m);
            }
            EXPECT_EQ(got, c.expected) << c.name << (inPlace ? " (in place)" : "");
            EXPECT_EQ(decoder.failed(), c.failed) << c.name << (inPlace ? " (in place)" : "");
            // A failed stream offers no more room; room handed out and left
            // uncommitted adds nothing to a live one.
            EXPECT_EQ(decoder.prepare(4) == nullptr, c.failed) << c.name;
            if (!c.failed) {
                const qsizetype buffered = decoder.buffered();
                EXPECT_FALSE(decoder.next().has_value()) << c.name;
                EXPECT_EQ(decoder.buffered(), buffered - 4) << c.name;
            }
        }
    }
}

TEST(FrameDecoder, HeaderIsLittleEndianLength)
{
    const QByteArray frame = encodeFrame("abc");
    ASSERT_EQ(frame.size(), 7);
    EXPECT_EQ(frame.left(4), QByteArray("\x03\x00\x00\x00", 4));
}

// ---- transport frame handling ---------------------------------------------------

struct TransportFixture
{
    FakeCorelink api;
    IPCCoreTransport transport{QStringLiteral("pipe-x"), api};
    LogRecorder logs;
    std::vector<QByteArray> data;
    int disconnects = 0;
    TransportFixture()
    {
        transport.setDataListener([this](const QByteArray &p) { data.push_back(p); });
        transport.init();
    }
};

TEST(IPCCoreTransport, HandlesEachFrameKind)
{
    struct Case
    {
        const char *name;
        std::vector<QByteArray> frames;
        bool withCallback;
        bool ready;
        bool connected;
        int disconnects;
        std::vector<QByteArray> data;
        std::optional<std::pair<LogLevel, QString>> log;
        std::size_t logCount;
    };
    const std::vector<Case> cases{
        {"empty frame changes nothing", {QByteArray()}, true, false, false, 0, {}, std::nullopt, 0},
        {"ready", {makeFrame(FrameKind::ready)}, true, true, false, 0, {}, {{LogLevel::info, "IPC Ready"}}, 1},
        {"connected", {makeFrame(FrameKind::connected)}, true, false, true, 0, {}, {{LogLevel::info, "IPC Connected"}}, 1},
        {"connected twice stays connected",
         {makeFrame(FrameKind::connected), makeFrame(FrameKind::connected)}, true, false, true, 0, {}, std::nullopt, 2},
        {"disconnect before any connect", {makeFrame(FrameKind::disconnected)}, true, false, false, 1, {},
         {{LogLevel::info, "IPC Disconnected"}}, 1},
        {"disconnect renews the signal", {makeFrame(FrameKind::connected), makeFrame(FrameKind::disconnected)}, true,
         false, false, 1, {}, std::nullopt, 2},
        {"disconnect without callback", {makeFrame(FrameKind::connected), makeFrame(FrameKind::disconnected)}, false,
         false, false, 0, {}, std::nullopt, 2},
        {"one-byte data frame is an empty payload", {makeFrame(FrameKind::data)}, true, false, false, 0, {QByteArray()},
         std::nullopt, 0},
        {"data frames in order", {makeFrame(FrameKind::data, "a"), makeFrame(FrameKind::data, "b")}, true, false,
         false, 0, {"a", "b"}, std::nullopt, 0},
        {"error text", {makeFrame(FrameKind::error, "boom")}, true, false, false, 0, {},
         {{LogLevel::error, "IPC error: boom"}}, 1},
        {"unknown kind", {QByteArray(1, '\x09')}, true, false, false, 0, {},
         {{LogLevel::warning, "IPC unknown frame type: 9"}}, 1},
    };
    for (const auto &c : cases) {
        TransportFixture f;
        if (c.withCallback)
            f.transport.setDisconnectCallback([&f] { ++f.disconnects; });
        const Signal before = f.transport.connectedSignal();
        for (const auto &frame : c.frames)
            f.api.raw(frame);
        EXPECT_EQ(f.transport.readySignal().isCompleted(), c.ready) << c.name;
        EXPECT_EQ(f.transport.connectedSignal().isCompleted(), c.connected) << c.name;
        EXPECT_EQ(f.disconnects, c.disconnects) << c.name;
        EXPECT_EQ(f.data, c.data) << c.name;
        EXPECT_EQ(f.logs.lines.size(), c.logCount) << c.name;
        if (c.log) {
            EXPECT_TRUE(f.logs.has(c.log->first, c.log->second)) << c.name;
        }
        const bool renewed = !before.sameAs(f.transport.connectedSignal());
        const bool sawDisconnect = std::any_of(c.frames.begin(), c.frames.end(), [](const QByteArray &fr) {
            return fr == makeFrame(FrameKind::disconnected);
        });
        EXPECT_EQ(renewed, sawDisconnect) << c.name;
    }
}

TEST(IPCCoreTransport, CloseLeavesFreshSignalsAndStopsTheServer)
{
    TransportFixture f;
    f.api.frame(FrameKind::ready);
    f.api.frame(FrameKind::connected);
    f.transport.close();
    EXPECT_FALSE(f.transport.readySignal().isCompleted());
    EXPECT_FALSE(f.transport.connectedSignal().isCompleted());
    EXPECT_EQ(f.api.stops, 1);
    f.api.frame(FrameKind::data, "late");
    EXPECT_TRUE(f.data.empty());
}

TEST(IPCCoreTransport, RestartsAfterClose)
{
    TransportFixture f;
    f.api.frame(FrameKind::ready);
    f.api.frame(FrameKind::connected);
    f.transport.close();
    f.transport.setDataListener([&f](const QByteArray &p) { f.data.push_back(p); });
    f.transport.init();
    EXPECT_EQ(f.api.restarts, 2);
    EXPECT_EQ(f.api.name, QStringLiteral("pipe-x"));
    EXPECT_FALSE(f.transport.readySignal().isCompleted());
    f.api.frame(FrameKind::ready);
    f.api.frame(FrameKind::connected);
    f.api.frame(FrameKind::data, "again");
    EXPECT_TRUE(f.transport.readySignal().isCompleted());
    EXPECT_TRUE(f.transport.connectedSignal().isCompleted());
    EXPECT_EQ(f.data, std::vector<QByteArray>{"again"});
}

TEST(IPCCoreTransport, StartFailureIsLoggedAndPassedOn)
{
    FakeCorelink api;
    api.failStart = true;
    LogRecorder logs;
    IPCCoreTransport transport(QStringLiteral("pipe-y"), api);
    EXPECT_THROW(transport.init(), std::runtime_error);
    EXPECT_TRUE(logs.has(LogLevel::error, "Failed to start IPC server: address in use"));
}

TEST(IPCCoreTransport, SendWritesOneMessageAsUtf8)
{
    TransportFixture f;
    f.transport.send(QStringLiteral("{\"x\":\"ü\"}"));
    ASSERT_EQ(f.api.sent.size(), 1u);
    EXPECT_EQ(f.api.sent[0], QByteArray("{\"x\":\"\xc3\xbc\"}"));
}

// ---- local pipe server -----------------------------------------------------------

QString testPipeName(const char *tag)
{
    return pipeNameFor(static_cast<int>(::getpid() % 100000)) + QStringLiteral("_") + QLatin1String(tag);
}

struct ServerFixture
{
    LocalPipeServer server;
    std::vector<QByteArray> frames;
    QString name;
    explicit ServerFixture(const char *tag) : name(testPipeName(tag))
    {
        server.restartIpcServer(name, [this](const QByteArray &frame) { frames.push_back(frame); });
    }
    bool sawKind(FrameKind kind) const
    {
        return std::any_of(frames.begin(), frames.end(),
                           [kind](const QByteArray &f) { return !f.isEmpty() && f.at(0) == static_cast<char>(kind); });
    }
    std::vector<QByteArray> dataFrames() const
    {
        std::vector<QByteArray> out;
        for (const auto &f : frames) {
            if (!f.isEmpty() && f.at(0) == static_cast<char>(FrameKind::data))
                out.push_back(f.mid(1));
        }
        return out;
    }
};

TEST(LocalPipeServer, PipeFolderIsPrivate)
{
    const QString dir = privatePipeDirectory();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_TRUE(corePipeName().startsWith(dir + QStringLiteral("/QuorvelCore_")));
    EXPECT_EQ(corePipeName(), corePipeName());
}

TEST(LocalPipeServer, OnlyTheExpectedProcessStaysConnected)
{
    struct Case
    {
        const char *name;
        bool expectSelf;
        bool helper;
        bool helperUnknownPid;
        bool connected;
    };
    // A core the helper starts without telling its process id is taken when it runs as
    // the administrator: this test's own process stands in for it, so the outcome
    // depends on who runs the test.
    const bool administrator = ::geteuid() == 0;
    const std::vector<Case> cases{
        {"unknown peer is dropped", false, false, false, false},
        {"started process is kept", true, false, false, true},
        {"helper-started process is kept", false, true, false, true},
        {"core from the helper, its id unknown", false, false, true, administrator},
    };
    for (const auto &c : cases) {
        ServerFixture f("peer");
        if (c.expectSelf)
            f.server.expectPeerProcess(QCoreApplication::applicationPid());
        if (c.helper)
            f.server.expectHelperPeerProcess(QCoreApplication::applicationPid());
        if (c.helperUnknownPid)
            f.server.expectHelperPeer(QCoreApplication::applicationFilePath());
        QLocalSocket client;
        client.connectToServer(f.name);
        ASSERT_TRUE(client.waitForConnected(5000)) << c.name;
        ASSERT_TRUE(spinUntil([&] { return f.sawKind(FrameKind::connected) || f.sawKind(FrameKind::error); })) << c.name;
        EXPECT_EQ(f.sawKind(FrameKind::connected), c.connected) << c.name;
        EXPECT_EQ(f.server.hasPeer(), c.connected) << c.name;
        EXPECT_EQ(f.server.rejectedPeers(), c.connected ? 0 : 1) << c.name;
        if (!c.connected) {
            EXPECT_TRUE(spinUntil([&] { return client.state() == QLocalSocket::UnconnectedState; })) << c.name;
        }
    }
}

TEST(LocalPipeServer, SecondPeerIsDroppedWhileOneIsConnected)
{
    ServerFixture f("second");
    f.server.expectPeerProcess(QCoreApplication::applicationPid());
    QLocalSocket first;
    first.connectToServer(f.name);
    ASSERT_TRUE(first.waitForConnected(5000));
    ASSERT_TRUE(spinUntil([&] { return f.server.hasPeer(); }));
    QLocalSocket second;
    second.connectToServer(f.name);
    ASSERT_TRUE(spinUntil([&] { return f.server.rejectedPeers() == 1; }));
    EXPECT_EQ(first.state(), QLocalSocket::ConnectedState);
}

TEST(LocalPipeServer, CarriesMessagesBothWaysAndDropsOversizedFrames)
{
    ServerFixture f("data");
    f.server.expectPeerProcess(QCoreApplication::applicationPid());
    QLocalSocket client;
    client.connectToServer(f.name);
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(spinUntil([&] { return f.server.hasPeer(); }));

    client.write(encodeFrame("one") + encodeFrame("two"));
    ASSERT_TRUE(spinUntil([&] { return f.dataFrames().size() == 2; }));
    EXPECT_EQ(f.dataFrames(), (std::vector<QByteArray>{"one", "two"}));

    f.server.sendIpcMessage("reply");
    FrameDecoder decoder;
    ASSERT_TRUE(spinUntil([&] {
        decoder.feed(client.readAll());
        return decoder.buffered() >= 9;
    }));
    EXPECT_EQ(decoder.next(), std::optional<QByteArray>("reply"));

    client.write(encodeFrameHeader(kMaxFrameSize + 1) + QByteArray(16, 'x'));
    ASSERT_TRUE(spinUntil([&] { return f.sawKind(FrameKind::disconnected); }));
    EXPECT_TRUE(f.sawKind(FrameKind::error));
    EXPECT_FALSE(f.server.hasPeer());
}

// The sink may stop the server from inside a frame: what was read with that frame
// belongs to nobody, and the peer is let go.
TEST(LocalPipeServer, SinkThatStopsTheServerHearsNothingMore)
{
    LocalPipeServer server;
    const QString name = testPipeName("stop");
    std::vector<QByteArray> data;
    server.restartIpcServer(name, [&](const QByteArray &frame) {
        if (frame.isEmpty() || frame.at(0) != static_cast<char>(FrameKind::data))
            return;
        data.push_back(frame.mid(1));
        server.stopIpcServer();
    });
    server.expectPeerProcess(QCoreApplication::applicationPid());
    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(spinUntil([&] { return server.hasPeer(); }));

    // One write: the three frames arrive in one read of the server's.
    client.write(encodeFrame("one") + encodeFrame("two") + encodeFrame("three"));
    client.flush();
    ASSERT_TRUE(spinUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(data, std::vector<QByteArray>{"one"});
    EXPECT_FALSE(server.hasPeer());
}

// The core's end of the pipe: it finds the server by the name the server was given,
// a socket path or a bare name (which lives in the temporary folder), and carries
// frames both ways, a large one and those queued behind it included.
TEST(FrameStream, ReachesTheServerByItsNameAndCarriesFramesBothWays)
{
    for (const bool bare : {false, true}) {
        const QString asked = bare ? QStringLiteral("quorvel_stream_%1").arg(::getpid()) : testPipeName("stream");
        LocalPipeServer server;
        std::vector<QByteArray> toServer;
        const QString name = server.restartIpcServer(asked, [&](const QByteArray &frame) {
            if (!frame.isEmpty() && frame.at(0) == static_cast<char>(FrameKind::data))
                toServer.push_back(frame.mid(1));
        });
        server.expectPeerProcess(QCoreApplication::applicationPid());
        FrameStream stream;
        std::vector<QByteArray> toStream;
        bool closed = false;
        stream.setHandlers([&](QByteArray message) { toStream.push_back(std::move(message)); }, [&] { closed = true; });
        ASSERT_TRUE(stream.connectTo(name)) << bare;
        ASSERT_TRUE(spinUntil([&] { return server.hasPeer(); })) << bare;

        stream.writeFrame("one");
        stream.writeFrame("two");
        ASSERT_TRUE(spinUntil([&] { return toServer.size() == 2; })) << bare;
        EXPECT_EQ(toServer, (std::vector<QByteArray>{"one", "two"})) << bare;

        const QByteArray large(2 * 1024 * 1024, 'q');
        const std::vector<QByteArray> sent{large, "after"};
        for (const auto &message : sent)
            server.sendIpcMessage(message);
        ASSERT_TRUE(spinUntil([&] { return toStream.size() == sent.size(); })) << bare;
        EXPECT_EQ(toStream, sent) << bare;

        server.stopIpcServer();
        ASSERT_TRUE(spinUntil([&] { return closed; })) << bare;
        EXPECT_FALSE(stream.isOpen()) << bare;
    }
}

// Under Qt's GLib dispatcher the stream reads through a GLib source of its own,
// otherwise through a socket notifier. Either way a handler that turns a loop of
// its own (a blocking wait) hears the pipe inside it, and a handler may close the
// stream, after which nothing more is delivered.
TEST(FrameStream, AHandlerHearsThePipeInsideItsOwnLoopAndMayCloseTheStream)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    const int peer = fds[1];
    const auto send = [peer](QByteArrayView payload) {
        const QByteArray frame = encodeFrame(payload);
        return ::send(peer, frame.constData(), static_cast<std::size_t>(frame.size()), MSG_NOSIGNAL) == frame.size();
    };
    FrameStream stream;
    stream.adopt(fds[0]);
    const bool glib = QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib");
    const auto notifiers = stream.findChildren<QSocketNotifier *>();
    const auto readNotifiers = std::count_if(notifiers.begin(), notifiers.end(),
                                             [](const QSocketNotifier *n) { return n->type() == QSocketNotifier::Read; });
    EXPECT_EQ(readNotifiers, glib ? 0 : 1);

    std::vector<QByteArray> received;
    bool heardInside = false;
    bool closedHandlerRan = false;
    stream.setHandlers(
        [&](QByteArray message) {
            received.push_back(message);
            if (message == "wait") {
                ASSERT_TRUE(send("inside"));
                heardInside = spinUntil([&] { return received.size() >= 2; }, 5000);
            } else if (message == "close") {
                stream.abort();
            }
        },
        [&] { closedHandlerRan = true; });

    ASSERT_TRUE(send("wait"));
    ASSERT_TRUE(spinUntil([&] { return received.size() >= 2; }));
    EXPECT_TRUE(heardInside);
    // Both in one read: the second is not delivered once the first closed the stream.
    const QByteArray both = encodeFrame("close") + encodeFrame("after");
    ASSERT_EQ(::send(peer, both.constData(), static_cast<std::size_t>(both.size()), MSG_NOSIGNAL), both.size());
    ASSERT_TRUE(spinUntil([&] { return !stream.isOpen(); }));
    QTest::qWait(50);
    EXPECT_EQ(received, (std::vector<QByteArray>{"wait", "inside", "close"}));
    EXPECT_FALSE(closedHandlerRan);
    ::close(peer);
}

TEST(LocalPipeServer, MessagesLargerThanTheSocketTakesArriveWholeAndInOrder)
{
    ServerFixture f("order");
    f.server.expectPeerProcess(QCoreApplication::applicationPid());
    QLocalSocket client;
    client.connectToServer(f.name);
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(spinUntil([&] { return f.server.hasPeer(); }));

    // Far more than the kernel takes at once: the rest of the first message waits in
    // the socket, and the small ones sent meanwhile must queue behind it.
    QByteArray large(3 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i % 26);
    const std::vector<QByteArray> sent{large, "after", large.left(70'000), "last"};
    for (const auto &message : sent)
        f.server.sendIpcMessage(message);

    FrameDecoder decoder;
    std::vector<QByteArray> received;
    ASSERT_TRUE(spinUntil([&] {
        decoder.feed(client.readAll());
        while (auto message = decoder.next())
            received.push_back(std::move(*message));
        return received.size() >= sent.size();
    }));
    EXPECT_EQ(received, sent);
    EXPECT_FALSE(f.sawKind(FrameKind::error));
}

TEST(LocalPipeServer, LeftoverSocketFileIsReplacedButALiveServerIsLeftAlone)
{
    for (const bool live : {false, true}) {
        const QString name = testPipeName(live ? "live" : "stale");
        QLocalServer other;
        if (live) {
            ASSERT_TRUE(other.listen(name));
        } else {
            // A socket file nobody listens on, as a crashed run leaves it.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(name);
            std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
            ::unlink(path.constData());
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            ::close(fd);
            ASSERT_TRUE(QFileInfo::exists(name));
            ASSERT_FALSE(pipeServerAnswers(name));
        }
        LocalPipeServer server;
        std::vector<QByteArray> frames;
        const QString chosen = server.restartIpcServer(name, [&frames](const QByteArray &f) { frames.push_back(f); });
        ASSERT_TRUE(server.isListening()) << live;
        if (live) {
            EXPECT_NE(chosen, name);
            EXPECT_TRUE(chosen.startsWith(privatePipeDirectory() + QStringLiteral("/QuorvelCore_"))) << chosen.toStdString();
            // The live server still owns its name: a client reaches it, not us.
            EXPECT_TRUE(other.isListening());
            QLocalSocket client;
            client.connectToServer(name);
            ASSERT_TRUE(client.waitForConnected(5000));
            ASSERT_TRUE(spinUntil([&] { return other.hasPendingConnections(); }));
        } else {
            EXPECT_EQ(chosen, name);
        }
        ASSERT_TRUE(spinUntil([&] { return !frames.empty(); }));
        EXPECT_EQ(frames.front(), makeFrame(FrameKind::ready));
        server.stopIpcServer();
        QLocalServer::removeServer(name);
    }
}

TEST(LocalPipeServer, RestartReplacesTheServer)
{
    ServerFixture f("restart1");
    ASSERT_TRUE(spinUntil([&] { return f.sawKind(FrameKind::ready); }));
    const QString second = testPipeName("restart2");
    std::vector<QByteArray> frames2;
    f.server.restartIpcServer(second, [&frames2](const QByteArray &frame) { frames2.push_back(frame); });
    ASSERT_TRUE(spinUntil([&] { return !frames2.empty(); }));
    EXPECT_EQ(frames2.front(), makeFrame(FrameKind::ready));

    QLocalSocket old;
    old.connectToServer(f.name);
    EXPECT_FALSE(old.waitForConnected(2000));
    f.server.expectPeerProcess(QCoreApplication::applicationPid());
    QLocalSocket fresh;
    fresh.connectToServer(second);
    EXPECT_TRUE(fresh.waitForConnected(5000));
    EXPECT_TRUE(spinUntil([&] { return f.server.hasPeer(); }));

    f.server.stopIpcServer();
    EXPECT_FALSE(f.server.isListening());
}

} // namespace
