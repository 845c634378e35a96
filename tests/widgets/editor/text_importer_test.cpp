// Importing into the editor: only http and https are fetched, failed downloads and bytes
// that are not UTF-8 text give a message, and good text arrives unchanged.
#include "widgets/editor/text_importer.h"

#include "common/request.h"
#include "fake_timer_source.h"
#include "loopback_http_server.h"

#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace quorvel::widgets::editor;
using namespace std::chrono_literals;

namespace {

const QString fixtures = QStringLiteral(QUORVEL_FIXTURES "/editor/");

struct Outcome {
    QString text;
    QString error;
};

// Runs one import to its end.
template <typename Start>
Outcome run(TextImporter &importer, Start start)
{
    QSignalSpy imported(&importer, &TextImporter::imported);
    QSignalSpy failed(&importer, &TextImporter::failed);
    start();
    if (imported.isEmpty() && failed.isEmpty()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !imported.isEmpty() || !failed.isEmpty(); }, 10000));
    }
    EXPECT_EQ(imported.size() + failed.size(), 1);
    EXPECT_FALSE(importer.busy());
    Outcome outcome;
    if (!imported.isEmpty())
        outcome.text = imported.first().first().toString();
    if (!failed.isEmpty())
        outcome.error = failed.first().first().toString();
    return outcome;
}

} // namespace

TEST(TextImporter, ValidatesAddresses)
{
    struct Case {
        const char *url;
        const char *message; // empty: accepted
    };
    const Case cases[] = {
        {"https://example.com/sub.yaml", ""},
        {"  http://127.0.0.1:8080/a ", ""},
        {"", "Value cannot be empty"},
        {"not a url", "Value must be a url"},
        {"ftp://example.com/a.yaml", "Only http and https addresses can be imported"},
        {"file:///etc/passwd", "Value must be a url"},
        {"javascript://example.com/%0Aalert(1)", "Only http and https addresses can be imported"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextImporter::validateUrl(QString::fromUtf8(c.url)), QString::fromUtf8(c.message)) << c.url;
}

TEST(TextImporter, DecodesOnlyText)
{
    EXPECT_EQ(TextImporter::decodeText("a: 1\n"), QStringLiteral("a: 1\n"));
    EXPECT_EQ(TextImporter::decodeText("\xEF\xBB\xBF" "a: \xE4\xB8\xAD"), QString::fromUtf8("a: 中"));
    EXPECT_EQ(TextImporter::decodeText(""), QString());
    EXPECT_FALSE(TextImporter::decodeText(QByteArray("a\0b", 3)));
    EXPECT_FALSE(TextImporter::decodeText("caf\xE9"));
    EXPECT_FALSE(TextImporter::decodeText("\xE4\xB8")); // cut off inside a character
}

TEST(TextImporter, Files)
{
    TextImporter importer;
    EXPECT_EQ(run(importer, [&] { importer.importFile(fixtures + QStringLiteral("profile.yaml")); }).text,
              QString::fromUtf8("port: 7890\nmode: rule\n# 中文 comment\n"));
    EXPECT_EQ(run(importer, [&] {
                  importer.importFile(QUrl::fromLocalFile(fixtures + QStringLiteral("profile.yaml")).toString());
              }).text.size(), 35);
    EXPECT_EQ(run(importer, [&] { importer.importFile(fixtures + QStringLiteral("image.png")); }).error,
              QStringLiteral("The file is not a text file"));
    EXPECT_EQ(run(importer, [&] { importer.importFile(fixtures + QStringLiteral("latin1.yaml")); }).error,
              QStringLiteral("The file is not a text file"));
    EXPECT_TRUE(run(importer, [&] { importer.importFile(fixtures + QStringLiteral("missing.yaml")); })
                    .error.startsWith(QStringLiteral("Cannot read the file")));
}

TEST(TextImporter, Downloads)
{
    LoopbackHttpServer server;
    server.route("/profile.yaml", {200, {}, "proxies: []\nname: \xE4\xB8\xAD\n", false});
    server.route("/image.png", {200, {}, QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), false});
    server.route("/gone", {404, {}, "not here", false});
    quorvel::testing::FakeTimerSource timers;
    quorvel::common::Request request(
        timers, {[] { return QStringLiteral("Quorvel/test"); }, {}, 60s, 10s});
    TextImporter importer;
    importer.setRequest(&request);

    EXPECT_EQ(run(importer, [&] { importer.importUrl(server.url(QStringLiteral("/profile.yaml"))); }).text,
              QString::fromUtf8("proxies: []\nname: 中\n"));
    EXPECT_EQ(run(importer, [&] { importer.importUrl(server.url(QStringLiteral("/image.png"))); }).error,
              QStringLiteral("The downloaded content is not text"));
    const QString notFound = run(importer, [&] { importer.importUrl(server.url(QStringLiteral("/gone"))); }).error;
    EXPECT_TRUE(notFound.startsWith(QStringLiteral("Download failed: "))) << notFound.toStdString();

    // A port nobody listens on: the connection is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    const QString refused =
        run(importer, [&] { importer.importUrl(QStringLiteral("http://127.0.0.1:%1/a.yaml").arg(port)); }).error;
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Download failed: "))) << refused.toStdString();

    // Refused schemes never reach the network.
    int requests = 0;
    server.onRequest = [&](const LoopbackHttpServer::Received &) { ++requests; };
    EXPECT_EQ(run(importer, [&] { importer.importUrl(QStringLiteral("ftp://127.0.0.1:%1/a").arg(server.port())); })
                  .error,
              QStringLiteral("Only http and https addresses can be imported"));
    EXPECT_EQ(requests, 0);
}
