#include "panel/api.h"

#include <gtest/gtest.h>

using namespace quorvel::panel;

namespace {
Json j(const char *text)
{
    return Json::parse(text);
}
} // namespace

TEST(QuorvelEnvelope, ResponseMapAndMessage)
{
    struct Case
    {
        const char *body;
        const char *error; // null: passes
    } cases[] = {
        {R"({"status":"success","data":{"a":1}})", nullptr},
        {R"({"data":1})", nullptr},
        {R"({"status":"FAIL","message":"  余额不足  "})", "余额不足"},
        {R"({"success":false})", "请求失败"},
        {R"({"success":"false"})", nullptr},
        {R"({"status":"fail","message":"","data":{"msg":"内层"}})", "内层"},
        {R"({"status":"fail","msg":["x"],"error":" 错 "})", "错"},
        {"null", "服务器响应为空"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        if (!c.error) {
            EXPECT_EQ(_responseMap(j(c.body)), j(c.body));
            continue;
        }
        try {
            (void)_responseMap(j(c.body));
            ADD_FAILURE() << "passed";
        } catch (const QuorvelServiceError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        }
    }
    EXPECT_THROW((void)_responseMap(std::nullopt), QuorvelServiceError);
    EXPECT_EQ(_dataMap(j(R"({"data":{"x":1}})")), j(R"({"x":1})"));
    EXPECT_EQ(_dataMap(j(R"({"data":[1]})")), j(R"({"data":[1]})"));
}

TEST(QuorvelReaders, TypedFields)
{
    const Json v = j(R"({"i":12,"r":12.9,"t":" 12 ","tr":"12.5","neg":"-3","b1":" Yes ","b0":0,"bt":true,"s":"x","n":null,"o":{}})");
    struct IntCase
    {
        const char *key;
        std::optional<qint64> want;
    } ints[] = {{"i", 12}, {"r", 12}, {"t", 12}, {"tr", std::nullopt}, {"neg", -3}, {"s", std::nullopt},
                {"n", std::nullopt}, {"o", std::nullopt}, {"missing", std::nullopt}};
    for (const auto &c : ints)
        EXPECT_EQ(_readInt(field(v, c.key)), c.want) << c.key;
    EXPECT_EQ(_readDouble(field(v, "tr")), 12.5);
    EXPECT_EQ(_readDouble(field(v, "i")), 12.0);
    EXPECT_EQ(_readDouble(field(v, "s")), std::nullopt);
    EXPECT_TRUE(_readBool(field(v, "b1")));
    EXPECT_FALSE(_readBool(field(v, "b0")));
    EXPECT_TRUE(_readBool(field(v, "bt")));
    EXPECT_FALSE(_readBool(field(v, "s")));
    EXPECT_FALSE(_readBool(nullptr));
}

TEST(QuorvelReaders, DateTimes)
{
    const Json v = j(R"({"sec":1700000000,"ms":1700000000123,"txt":"1700000000","iso":"2024-01-02T03:04:05Z","zero":0,"bad":"soon"})");
    EXPECT_EQ(_readDateTime(field(v, "sec"))->toMSecsSinceEpoch(), 1700000000000LL);
    EXPECT_EQ(_readDateTime(field(v, "ms"))->toMSecsSinceEpoch(), 1700000000123LL);
    EXPECT_EQ(_readDateTime(field(v, "txt"))->toMSecsSinceEpoch(), 1700000000000LL);
    EXPECT_EQ(_readDateTime(field(v, "iso"))->toUTC().toString(Qt::ISODate), QStringLiteral("2024-01-02T03:04:05Z"));
    EXPECT_EQ(_readDateTime(field(v, "zero")), std::nullopt);
    EXPECT_EQ(_readDateTime(field(v, "bad")), std::nullopt);
}

TEST(QuorvelReaders, StringLists)
{
    struct Case
    {
        const char *value;
        QStringList want;
    } cases[] = {
        {R"(" a, b，c/d|a ")", {"a", "b", "c", "d"}},
        {R"("[\"x\", \" y \", \"\", 3]")", {"x", "y", "3"}},
        {R"("[broken")", {"[broken"}},
        {R"(["p","p"," q "])", {"p", "q"}},
        {R"("   ")", {}},
        {R"(7)", {}},
    };
    for (const auto &c : cases) {
        const Json value = j(c.value);
        EXPECT_EQ(_readStringList(&value), c.want) << c.value;
    }
}

TEST(QuorvelErrors, FriendlyErrorRows)
{
    struct Case
    {
        QString in;
        QString want;
    } cases[] = {
        {"Exception: 订阅内容为空", "订阅内容为空"},
        {"FileSystemException: errno = 13", texts::fileFailed},
        {"HttpClientError: something odd", texts::tryLater},
        {"tls failed, status code of 401", texts::tls},
        {"SocketException: Failed host lookup", texts::lookup},
        {"SocketException: Connection refused", texts::network},
        {"HttpClientError: receive timeout", texts::timeout},
        {"bad response: the request has a status code of 403", texts::rejected},
        {"bad response: the request has a status code of 500", texts::tryLater},
        {"余额不足", "余额不足"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quorvelFriendlyError(c.in), c.want) << c.in.toStdString();
}

TEST(QuorvelErrors, ClientErrorTextsAndSwitching)
{
    using K = HttpClientError::Kind;
    using C = HttpClientError::Cause;
    struct Case
    {
        K kind;
        C cause;
        QString causeMessage;
        int status;
        QByteArray body;
        QString want;
        bool switches;
    } cases[] = {
        {K::connectionError, C::socket, "Failed host lookup", 0, {}, texts::lookup, true},
        {K::connectionError, C::socket, "Connection refused", 0, {}, texts::network, true},
        {K::connectionError, C::tls, {}, 0, {}, texts::tls, true},
        {K::receiveTimeout, C::none, {}, 0, {}, texts::timeout, true},
        {K::connectTimeout, C::none, {}, 0, {}, texts::timeout, true},
        {K::connectionError, C::none, {}, 0, {}, texts::tryLater, true},
        {K::badResponse, C::none, {}, 401, R"({"message":"令牌无效"})", "令牌无效", false},
        {K::badResponse, C::none, {}, 403, {}, texts::rejected, false},
        {K::badResponse, C::none, {}, 500, " 服务维护中 ", "服务维护中", true},
        {K::badResponse, C::none, {}, 500, {}, texts::tryLater, true},
        {K::badResponse, C::none, {}, 502, R"({"data":{"error":"上游"}})", "上游", true},
        {K::badResponse, C::none, {}, 404, {}, texts::tryLater, true},
        {K::badResponse, C::none, {}, 422, R"({"msg":"参数错误"})", "参数错误", false},
        {K::badResponse, C::none, {}, 429, {}, texts::tryLater, false},
        {K::badResponse, C::none, {}, 501, {}, texts::tryLater, false},
        {K::cancelled, C::none, {}, 0, {}, texts::tryLater, false},
    };
    for (const auto &c : cases) {
        HttpClientError error;
        error.kind = c.kind;
        error.cause = c.cause;
        error.causeMessage = c.causeMessage;
        error.status = c.status;
        error.body = c.body;
        SCOPED_TRACE(error.message().toStdString());
        EXPECT_EQ(_dioErrorMessage(error), c.want);
        EXPECT_EQ(_shouldSwitchApi(error), c.switches);
    }
}
