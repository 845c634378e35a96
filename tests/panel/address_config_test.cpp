#include "panel/auth_service.h"
#include "test_crypto.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::panel;

namespace {
QuorvelServiceConfig config()
{
    QuorvelServiceConfig c;
    c.listKey = "pelmoraste.net47";
    c.deprecatedHosts = {"old.example.com"};
    return c;
}
} // namespace

TEST(QuorvelAddressConfig, NormalisesAddressesAndHosts)
{
    struct Case
    {
        QString in;
        std::optional<QString> want;
    } cases[] = {{" https://Api.Example.com/// ", "https://Api.Example.com"},
                 {"http://a.example.com/base/", "http://a.example.com/base"},
                 {"ftp://a.example.com", std::nullopt},
                 {"   ", std::nullopt},
                 {"no scheme", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(QuorvelAuthService::_normalizeApiBaseUrl(c.in), c.want) << c.in.toStdString();
    EXPECT_EQ(QuorvelAuthService::_normalizeNodeHost(" HTTPS://Node.Example.com:8443/path "), QString("node.example.com"));
    EXPECT_EQ(QuorvelAuthService::_normalizeNodeHost("/x"), std::nullopt);
    QuorvelAuthService service(config());
    EXPECT_TRUE(service._isDeprecatedApiBaseUrl("https://OLD.example.com/api"));
    EXPECT_FALSE(service._isDeprecatedApiBaseUrl("https://new.example.com"));
}

TEST(QuorvelAddressConfig, Pkcs7PaddingIsStrict)
{
    struct Case
    {
        QByteArray in;
        std::optional<QByteArray> want;
    };
    const Case cases[] = {
        {QByteArray("abc\x02\x02"), QByteArray("abc")},
        {QByteArray("abc\x01"), QByteArray("abc")},
        {QByteArray(16, '\x10'), QByteArray()},
        {QByteArray("abc\x03\x02"), std::nullopt},
        {QByteArray("abc\x00", 4), std::nullopt},
        {QByteArray("abc\x11"), std::nullopt},
        {QByteArray("\x05\x05\x05"), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuorvelAuthService::_stripPkcs7Padding(c.in), c.want) << c.in.toHex().constData();
}

// The padding is taken off once: a text that itself ends in bytes that look
// like padding keeps them, and a payload with broken padding gives nothing.
TEST(QuorvelAddressConfig, EncryptedListKeepsItsOwnLastBytes)
{
    struct Case
    {
        const char *name;
        QByteArray plain;
        bool pad;
        std::optional<QString> want;
    };
    const Case cases[] = {
        {"ordinary text", "https://a.example.com", true, QStringLiteral("https://a.example.com")},
        {"ends in one byte 1", QByteArray("https://a.example.com\x01"), true, QStringLiteral("https://a.example.com\x01")},
        {"ends in two bytes 2", QByteArray("https://a.example.com\x02\x02"), true,
         QStringLiteral("https://a.example.com\x02\x02")},
        {"a whole block of sixteen", QByteArray("0123456789abcdef"), true, QStringLiteral("0123456789abcdef")},
        {"padding written by hand", QByteArray("0123456789ab\x04\x04\x04\x04"), false, QStringLiteral("0123456789ab")},
        {"broken padding", QByteArray("0123456789ab\x01\x02\x03\x04"), false, std::nullopt},
        {"no padding at all", QByteArray("0123456789abcdef"), false, std::nullopt},
    };
    QuorvelAuthService service(config());
    for (const auto &c : cases)
        EXPECT_EQ(service._decryptRemoteApiConfigPayload(QString::fromLatin1(encryptList(c.plain, "pelmoraste.net47", c.pad))),
                  c.want)
            << c.name;
}

// The four list encodings give the same configuration.
TEST(QuorvelAddressConfig, DecodesEveryListEncoding)
{
    QuorvelAuthService service(config());
    const QByteArray object = R"({"urls":["https://a.example.com/","ftp://x"],"nodeHostRewrite":{"Old.Example.com:443":"new.example.com"}})";
    for (const QByteArray &text : {object, object.toBase64(), encryptList(object, "pelmoraste.net47")}) {
        const Json c = service._decodeRemoteApiConfig(QString::fromUtf8(text));
        EXPECT_EQ(QuorvelAuthService::_readApiBaseUrls(c), QStringList{"https://a.example.com"});
        const auto rewrite = QuorvelAuthService::_readNodeHostRewrite(c);
        EXPECT_EQ(rewrite.value("old.example.com"), "new.example.com");
    }
    const Json plain = service._decodeRemoteApiConfig(QStringLiteral("https://a.example.com/，https://b.example.com ftp://c"));
    EXPECT_EQ(QuorvelAuthService::_readApiBaseUrls(plain), (QStringList{"https://a.example.com", "https://b.example.com"}));
    const Json list = service._decodeRemoteApiConfig(QStringLiteral(R"(["https://a.example.com"])"));
    EXPECT_EQ(QuorvelAuthService::_readApiBaseUrls(list), QStringList{"https://a.example.com"});
    // A wrong key gives no list from the encrypted text.
    const QByteArray wrong = encryptList(object, "another-key-0016");
    EXPECT_TRUE(QuorvelAuthService::_readApiBaseUrls(service._decodeRemoteApiConfig(QString::fromUtf8(wrong))).isEmpty());
    EXPECT_EQ(service._decryptRemoteApiConfigPayload(QString::fromUtf8(encryptList("  hi ", "pelmoraste.net47"))), QString("hi"));
    EXPECT_EQ(service._decryptRemoteApiConfigPayload("%%%"), std::nullopt);
}

TEST(QuorvelSessionReaders, EmailSuffixes)
{
    const Json value = Json::parse(R"(["@@example.com"," example.com ",7,"@","other.org"])");
    EXPECT_EQ(QuorvelAuthService::_readEmailSuffixes(&value), (QStringList{"example.com", "other.org"}));
    const Json number = 0;
    EXPECT_TRUE(QuorvelAuthService::_readEmailSuffixes(&number).isEmpty());
}

// A subscription address is the panel's when it has the panel's subscribe path or
// names one of the panel's addresses (stored, listed, deprecated); any other is
// another provider's, whatever its query holds.
TEST(QuorvelAddressConfig, PanelSubscriptionAddresses)
{
    QTemporaryDir dir;
    auto store = quorvel::common::SettingsStore::open(dir.filePath("settings.json"));
    ASSERT_TRUE(store);
    store->set("quorvel_api_base_url", "https://api.example.com");
    store->set("quorvel_remote_api_config_text", R"({"urls":["https://p2.example.com:8443/panel"]})");
    store->set("quorvel_remote_api_config_fetched_at", QDateTime::currentDateTime().toMSecsSinceEpoch());
    QuorvelServiceConfig c = config();
    c.store = &*store;
    const QuorvelAuthService service(c);
    struct Case
    {
        const char *address;
        bool panel;
    } cases[] = {
        {"https://elsewhere.example.net/api/v1/client/subscribe?token=t", true},
        {"https://elsewhere.example.net/n-a/api/v1/client/subscribe/?token=t&flag=clash", true},
        {"https://sub.other.net/link/abc?token=t", false},
        {"https://sub.other.net/api/v1/client/subscribex?token=t", false},
        {"https://sub.other.net/s?token=t&next=/api/v1/client/subscribe", false},
        {"https://api.example.com/s?token=t", true},
        {"https://API.Example.com:443/s?token=t", true},
        {"https://api.example.com:8443/s?token=t", false},
        {"http://api.example.com/s?token=t", true},
        {"https://p2.example.com:8443/x?token=t", true},
        {"https://p2.example.com/x?token=t", false},
        {"https://old.example.com/x?token=t", true},
        {"not an address", false},
        {"", false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(service._isPanelSubscribeAddress(QString::fromUtf8(k.address)), k.panel) << k.address;
}
