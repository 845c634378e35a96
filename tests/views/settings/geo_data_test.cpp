// The geo-data rows against a loopback server: a whole body replaces the file, while a
// refused request, a body cut short or an address that is no URL leave the old copy (and
// no partial file) behind. Also the fixed table and the file line.
#include "views/settings/geo_data.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::settings;

namespace {

// Answers every request on 127.0.0.1 with the same raw bytes, then closes.
class RawReplyServer : public QObject
{
public:
    explicit RawReplyServer(QByteArray reply) : m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto head = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                    head->append(socket->readAll());
                    if (!head->contains("\r\n\r\n")) {
                        return;
                    }
                    disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                    ++requests;
                    socket->write(m_reply);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    [[nodiscard]] QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_reply;
};

QByteArray readAllOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(GeoData, FixedTable)
{
    struct Case { const char *key; const char *label; const char *file; };
    const Case cases[] = {
        {"geoip", "GEOIP", "GEOIP.dat"},
        {"geosite", "GEOSITE", "GEOSITE.dat"},
        {"mmdb", "MMDB", "GEOIP.metadb"},
        {"asn", "ASN", "ASN.mmdb"},
    };
    ASSERT_EQ(geoItems().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(geoItems()[i].key, QLatin1String(cases[i].key));
        const GeoItem *item = geoItem(QLatin1String(cases[i].key));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->label, QLatin1String(cases[i].label));
        EXPECT_EQ(item->fileName, QLatin1String(cases[i].file));
    }
    EXPECT_EQ(geoItem(QStringLiteral("../etc")), nullptr);
}

TEST(GeoData, FileLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GEOIP.dat"));
    EXPECT_EQ(fileInfoDesc(path, QDateTime::currentDateTime()), QString()); // missing: blank
    EXPECT_EQ(fileInfoDesc(dir.path(), QDateTime::currentDateTime()), QString()); // a folder: blank
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.close();
    const QDateTime modified = QFileInfo(path).lastModified();
    EXPECT_EQ(fileInfoDesc(path, modified), QStringLiteral("1.5KB  ·  Just now"));
    EXPECT_EQ(fileInfoDesc(path, modified.addDays(3)), QStringLiteral("1.5KB  ·  3 days ago"));
}

TEST(GeoData, UpdateAgainstALoopbackServer)
{
    struct Case
    {
        const char *name;
        QByteArray reply;
        bool useServer;
        const char *url; // when not using the server
        QByteArray fileAfter;
        bool succeeds;
    };
    const Case cases[] = {
        {"whole body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnew-bytes", true, "", "new-bytes", true},
        {"refused", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found", true, "", "old", false},
        {"server error", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", true, "", "old", false},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly-ten-b", true, "", "old", false},
        {"no url", "", false, "file:///etc/hostname", "old", false},
        {"blank url", "", false, "   ", "old", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("GEOSITE.dat"));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        RawReplyServer server(c.reply);
        GeoDataItem item;
        item.setHomeDir(home.path());
        item.setKey(QStringLiteral("geosite"));
        EXPECT_EQ(item.fileInfo(), QStringLiteral("3B  ·  Just now"));
        QSignalSpy updated(&item, &GeoDataItem::updated);
        QSignalSpy progress(&item, &GeoDataItem::progressChanged);

        item.update(c.useServer ? server.url("/geosite.dat") : QString::fromLatin1(c.url));
        EXPECT_TRUE(item.updating());
        item.update(server.url("/again")); // one update at a time
        ASSERT_TRUE(updated.wait(10000));
        ASSERT_EQ(updated.size(), 1);
        EXPECT_FALSE(item.updating());
        EXPECT_EQ(item.progress(), -1.0);

        const QString error = updated.first().first().toString();
        EXPECT_EQ(error.isEmpty(), c.succeeds) << error.toStdString();
        EXPECT_EQ(readAllOf(path), c.fileAfter);
        EXPECT_EQ(server.requests, c.useServer ? 1 : 0);
        // Nothing but the file itself is left in the home folder.
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("GEOSITE.dat")});
        if (c.succeeds) {
            EXPECT_GE(progress.size(), 1);
            EXPECT_EQ(item.fileInfo(), QStringLiteral("9B  ·  Just now"));
        }
    }
}
