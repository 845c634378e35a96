// The one redaction of addresses, over many shapes of address, and the places
// that print addresses: the text forms of records, the proxy choice's log line
// and the download errors.
#include "common/common_print.h"
#include "common/http_overrides.h"
#include "common/redact.h"
#include "common/request.h"
#include "common/wait_for_task.h"
#include "fake_timer_source.h"
#include "l10n/app_localizations.h"
#include "loopback_http_server.h"
#include "models/config.h"
#include "models/profile.h"

#include <gtest/gtest.h>

#include <QTcpServer>

using namespace std::chrono_literals;
using namespace quorvel::common;
using quorvel::testing::FakeTimerSource;

namespace {

// The secret every case hides somewhere; it must never be printed.
const QString kToken = QStringLiteral("Zq81fA7tok");

struct RedactCase
{
    const char *name;
    QString url;
    QString shown;
};

std::vector<RedactCase> redactCases()
{
    const QString t = kToken;
    return {
        {"token as last path segment", "https://sub.example/api/v1/client/subscribe/" + t, "https://sub.example/***"},
        {"trailing slash", "https://sub.example/s/" + t + "/", "https://sub.example/***"},
        {"token not the last segment", "https://sub.example/" + t + "/clash/config.yaml", "https://sub.example/***"},
        {"query without =", "https://sub.example/sub?" + t, "https://sub.example/***"},
        {"query with keys", "https://sub.example/api?token=" + t + "&flag=clash", "https://sub.example/***"},
        {"query without path", "https://sub.example?" + t, "https://sub.example/***"},
        {"user and password", "https://" + t + ":pw@sub.example:8443/", "https://***@sub.example:8443"},
        {"user only", "https://" + t + "@sub.example/", "https://***@sub.example"},
        {"fragment", "https://sub.example/#" + t, "https://sub.example/***"},
        {"everything", "https://u:" + t + "@sub.example:8443/a/" + t + "/b?" + t + "#" + t,
         "https://***@sub.example:8443/***"},
        {"IPv6 host with port", "http://[2001:db8::1]:8080/" + t, "http://[2001:db8::1]:8080/***"},
        {"IPv4 host", "http://127.0.0.1:7890/" + t, "http://127.0.0.1:7890/***"},
        {"percent-encoded path", "https://sub.example/a%2F" + t, "https://sub.example/***"},
        {"blank in the path", "https://sub.example/a b/" + t, "https://sub.example/***"},
        {"upper-case scheme and host", "HTTPS://Sub.Example/" + t, "https://sub.example/***"},
        {"host only", "https://sub.example", "https://sub.example"},
        {"host and root", "https://sub.example/", "https://sub.example"},
        {"no scheme", "sub.example/" + t, "***"},
        {"no scheme, with port", "sub.example:8443/" + t, "***"},
        {"scheme-relative", "//sub.example/" + t, "***"},
        {"no host", "mailto:" + t + "@example.com", "***"},
        {"port out of range", "https://sub.example:99999/" + t, "***"},
        {"bare token", t, "***"},
        {"garbage", t + " is not <an> address", "***"},
        {"empty", QString(), QString()},
    };
}

void expectNoToken(const QString &text, const char *where)
{
    EXPECT_FALSE(text.contains(kToken, Qt::CaseInsensitive)) << where << ": " << text.toStdString();
}

} // namespace

TEST(Redact, AddressShowsSchemeHostAndPortOnly)
{
    for (const auto &c : redactCases()) {
        EXPECT_EQ(redactUrl(c.url), c.shown) << c.name;
        EXPECT_EQ(redactUrl(QUrl(c.url)), c.shown) << c.name;
        expectNoToken(redactUrl(c.url), c.name);
        // Redacting a redacted address changes nothing.
        EXPECT_EQ(redactUrl(redactUrl(c.url)), c.shown) << c.name;
    }
}

// Free texts (error pages, library errors) keep their words and lose every
// spelling of an address: with a scheme, a bare path, a bare query.
TEST(Redact, FreeTextsLoseEveryAddress)
{
    const QString t = kToken;
    struct Case
    {
        const char *name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"error page echoing path and query", "internal /e500/" + t + "/sub?key=" + t, "internal /***"},
        {"address with scheme", "failed: https://sub.example/s/" + t + " now", "failed: https://sub.example/*** now"},
        {"quoted path", "no route for \"/s/" + t + "\"", "no route for \"/***\""},
        {"path after a key", "path=/s/" + t, "path=/***"},
        {"query glued to a word", "GET sub?token=" + t + " failed", "GET sub?*** failed"},
        {"two addresses", "from http://a.example/" + t + " to /b/" + t, "from http://a.example/*** to /***"},
        {"question without a query", "Retry? Maybe later", "Retry? Maybe later"},
        {"slash inside a word", "email/password wrong", "email/password wrong"},
        {"already redacted", "failed: https://sub.example/***", "failed: https://sub.example/***"},
        {"no address", "服务器响应为空", "服务器响应为空"},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(redactAddressesIn(c.text), c.shown) << c.name;
        EXPECT_FALSE(redactAddressesIn(c.text).contains(t)) << c.name;
    }
}

TEST(Redact, RecordTextFormsShowTheRedactedAddress)
{
    for (const auto &c : redactCases()) {
        quorvel::models::Profile profile;
        profile.id = 1;
        profile.url = c.url;
        const QString text = profile.toString();
        EXPECT_TRUE(text.contains(QStringLiteral("url: ") + c.shown + QStringLiteral(", lastUpdateDate:"))) << c.name;
        expectNoToken(text, c.name);

        quorvel::models::DAVProps dav{c.url, QStringLiteral("alice"), QStringLiteral("pw"), QStringLiteral("b.zip")};
        EXPECT_TRUE(dav.toString().contains(QStringLiteral("uri: ") + c.shown + QStringLiteral(", user:"))) << c.name;
        expectNoToken(dav.toString(), c.name);
    }
}

TEST(Redact, ProxyChoiceLogsNoToken)
{
    std::vector<QString> lines;
    commonPrint().attach([&](quorvel::models::LogLevel, const QString &line) { lines.push_back(line); });
    TolvaneHttpOverrides::setProxyState({true, false, 7890});
    for (const auto &c : redactCases()) {
        lines.clear();
        (void)TolvaneHttpOverrides::handleFindProxy(QUrl(c.url));
        for (const auto &line : lines)
            expectNoToken(line, c.name);
    }
    TolvaneHttpOverrides::setProxyState({});
    commonPrint().detach();
}

struct DownloadCase
{
    const char *name;
    QString path; // on the loopback server; empty: a closed port
    bool stall;
};

TEST(Redact, DownloadErrorsAndTheirLogLinesCarryNoToken)
{
    quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
    const std::vector<DownloadCase> cases{
        {"not found, token in the path", "/sub/" + kToken, false},
        {"not found, trailing slash", "/sub/" + kToken + "/", false},
        {"not found, token not last", "/" + kToken + "/clash", false},
        {"not found, query without =", "/sub?" + kToken, false},
        {"time-out", "/slow/" + kToken, true},
        {"refused", QString(), false},
    };
    std::vector<QString> lines;
    commonPrint().attach([&](quorvel::models::LogLevel, const QString &line) { lines.push_back(line); });
    for (const auto &c : cases) {
        lines.clear();
        LoopbackHttpServer server;
        FakeTimerSource timers;
        if (c.stall)
            server.route(QUrl(c.path).path().toLatin1(), {200, {}, {}, true});
        server.onRequest = [&](const auto &) {
            if (c.stall)
                timers.advance(60s);
        };
        Request request(timers, Request::Options{[] { return QStringLiteral("test"); }, {}, 60s, 10s});
        QString url = server.url(c.path);
        if (c.path.isEmpty()) {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            url = QStringLiteral("http://127.0.0.1:%1/sub/%2").arg(probe.serverPort()).arg(kToken);
            probe.close();
        }
        QString message;
        try {
            (void)waitForTask(request.getFileResponseForUrl(url));
            ADD_FAILURE() << c.name << ": expected an error";
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        expectNoToken(message, c.name);
        EXPECT_FALSE(lines.empty()) << c.name << ": the failure is logged";
        for (const auto &line : lines)
            expectNoToken(line, c.name);
        try {
            (void)waitForTask(request.getTextResponseForUrl(url));
        } catch (const std::exception &error) {
            expectNoToken(QString::fromUtf8(error.what()), c.name);
        }
    }
    commonPrint().detach();
}
