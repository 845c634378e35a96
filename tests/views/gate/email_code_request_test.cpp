// The e-mail code request of the registration and reset pages on a hand-driven
// clock: the checks before a request, the request, its message, the countdown
// second by second and a new request once it ends.
#include "views/gate/auth_gate.h"
#include "views/gate/email_code_request.h"

#include "fake_timer_source.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using quorvel::gate::EmailCodeRequest;
using quorvel::gate::QuorvelPendingCall;

namespace {

// The gate's call shape: each request answers when the test says so.
class FakeCodeCalls : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *sendEmailCode(const QString &email, QObject *owner)
    {
        sent.append(email);
        last = new QuorvelPendingCall(owner);
        return last;
    }
    void answer(const QString &error)
    {
        ASSERT_TRUE(last);
        last->finish(error);
        quorvel::testing::runPostedWork();
    }
    QStringList sent;
    QPointer<QuorvelPendingCall> last;
};

struct CodeRequestFixture {
    quorvel::testing::FakeTimerSource timers;
    FakeCodeCalls calls;
    EmailCodeRequest request{timers};
    CodeRequestFixture() { request.setCalls(&calls); }
    void sendValid() { request.send(QStringLiteral("me@example.com"), QStringLiteral("12345678"), QStringLiteral("12345678")); }
};

TEST(EmailCodeRequest, RefusesBeforeAskingWithTheFormsTexts)
{
    struct Case {
        EmailCodeRequest::Form form;
        const char *email, *password, *confirm, *message;
    };
    const auto reg = EmailCodeRequest::Form::Registration;
    const auto reset = EmailCodeRequest::Form::Reset;
    const Case cases[] = {
        {reg, "not-an-address", "12345678", "12345678", "请输入正确的邮箱"},
        {reg, "me@example.com", "", "", "请先输入密码"},
        {reset, "me@example.com", "", "", "请先输入新密码"},
        {reg, "me@example.com", "1234567", "1234567", "密码至少 8 位"},
        {reg, "me@example.com", "12345678", "", "请先确认密码"},
        {reset, "me@example.com", "12345678", "", "请先确认新密码"},
        {reset, "me@example.com", "12345678", "12345679", "两次输入的密码不一致"},
    };
    for (const Case &c : cases) {
        CodeRequestFixture f;
        f.request.setForm(c.form);
        f.request.send(QString::fromUtf8(c.email), QString::fromUtf8(c.password), QString::fromUtf8(c.confirm));
        EXPECT_EQ(f.request.message(), QString::fromUtf8(c.message)) << c.email << " " << c.password;
        EXPECT_TRUE(f.request.messageIsError());
        EXPECT_TRUE(f.calls.sent.isEmpty());
        EXPECT_FALSE(f.request.locked());
    }
}

TEST(EmailCodeRequest, SendsThenCountsDownSecondBySecondAndAllowsAnotherAtZero)
{
    CodeRequestFixture f;
    int changes = 0;
    QObject::connect(&f.request, &EmailCodeRequest::stateChanged, [&] { ++changes; });
    f.sendValid();
    EXPECT_EQ(f.calls.sent, QStringList{QStringLiteral("me@example.com")});
    EXPECT_TRUE(f.request.sending());
    EXPECT_TRUE(f.request.locked());
    EXPECT_EQ(f.request.buttonLabel(), QStringLiteral("发送中"));
    f.sendValid();
    EXPECT_EQ(f.calls.sent.size(), 1) << "no second request while one is out";

    f.calls.answer(QString());
    EXPECT_FALSE(f.request.sending());
    EXPECT_EQ(f.request.message(), QStringLiteral("验证码已发送，请查看邮箱"));
    EXPECT_FALSE(f.request.messageIsError());
    EXPECT_EQ(f.request.countdown(), 60);
    EXPECT_EQ(f.request.buttonLabel(), QStringLiteral("60s"));

    QStringList labels;
    for (int second = 1; second <= 60; ++second) {
        f.timers.advance(999ms);
        EXPECT_EQ(f.request.countdown(), 61 - second) << "not before the second is over";
        f.timers.advance(1ms);
        labels.append(f.request.buttonLabel());
        if (second < 60) {
            f.sendValid();
            EXPECT_EQ(f.calls.sent.size(), 1) << "locked at " << second;
        }
    }
    QStringList expected;
    for (int left = 59; left >= 1; --left)
        expected.append(QStringLiteral("%1s").arg(left));
    expected.append(QStringLiteral("发送"));
    EXPECT_EQ(labels, expected);
    EXPECT_FALSE(f.request.locked());
    EXPECT_EQ(f.timers.pending(), 0u) << "the countdown stops at zero";
    EXPECT_GE(changes, 62);

    f.sendValid();
    EXPECT_EQ(f.calls.sent.size(), 2);
    f.calls.answer(QString());
    EXPECT_EQ(f.request.countdown(), 60) << "a new code starts a new countdown";
}

TEST(EmailCodeRequest, AFailedRequestShowsItsTextAndStartsNoCountdown)
{
    CodeRequestFixture f;
    f.sendValid();
    f.calls.answer(QStringLiteral("发送过于频繁"));
    EXPECT_EQ(f.request.message(), QStringLiteral("发送过于频繁"));
    EXPECT_TRUE(f.request.messageIsError());
    EXPECT_EQ(f.request.countdown(), 0);
    EXPECT_FALSE(f.request.locked());
    EXPECT_EQ(f.request.buttonLabel(), QStringLiteral("发送"));
    EXPECT_EQ(f.timers.pending(), 0u);
    // A new request clears the old message while it is out.
    f.sendValid();
    EXPECT_EQ(f.calls.sent.size(), 2);
    EXPECT_TRUE(f.request.message().isEmpty());
}

TEST(EmailCodeRequest, GoingAwayStopsTheCountdownAndWithoutCallsNothingIsOut)
{
    quorvel::testing::FakeTimerSource timers;
    FakeCodeCalls calls;
    {
        EmailCodeRequest request(timers);
        request.setCalls(&calls);
        request.send(QStringLiteral("me@example.com"), QStringLiteral("12345678"), QStringLiteral("12345678"));
        calls.answer(QString());
        EXPECT_EQ(timers.pending(), 1u);
    }
    EXPECT_EQ(timers.pending(), 0u);
    EXPECT_TRUE(calls.last.isNull()) << "the call belonged to the request";

    EmailCodeRequest alone(timers);
    alone.send(QStringLiteral("me@example.com"), QStringLiteral("12345678"), QStringLiteral("12345678"));
    EXPECT_FALSE(alone.sending());
    EXPECT_FALSE(alone.locked());
}

} // namespace

#include "email_code_request_test.moc"
