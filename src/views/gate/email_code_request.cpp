#include "email_code_request.h"

#include "auth_rules.h"

#include <QMetaMethod>

#include <chrono>

namespace quorvel::gate {

using namespace std::chrono_literals;

EmailCodeRequest::EmailCodeRequest(QObject *parent)
    : EmailCodeRequest(common::QtTimerSource::instance(), parent)
{
}

EmailCodeRequest::EmailCodeRequest(common::TimerSource &timers, QObject *parent)
    : QObject(parent)
    , m_timers(timers)
{
}

EmailCodeRequest::~EmailCodeRequest()
{
    if (m_tick)
        m_timers.cancel(*m_tick);
}

void EmailCodeRequest::setCalls(QObject *calls)
{
    if (m_calls == calls)
        return;
    m_calls = calls;
    Q_EMIT callsChanged();
}

void EmailCodeRequest::setForm(Form form)
{
    if (m_form == form)
        return;
    m_form = form;
    Q_EMIT formChanged();
}

QString EmailCodeRequest::buttonLabel() const
{
    return codeButtonLabel(m_countdown, locked());
}

void EmailCodeRequest::send(const QString &email, const QString &password, const QString &confirm)
{
    if (locked())
        return;
    if (!isValidEmail(email)) {
        setMessage(QStringLiteral("请输入正确的邮箱"), true);
        return;
    }
    const CodeForm form = m_form == Form::Reset ? CodeForm::reset : CodeForm::registration;
    if (const Verdict refused = checkPasswordBeforeCode(password, confirm, form)) {
        setMessage(*refused, true);
        return;
    }
    m_sending = true;
    m_message.clear();
    m_messageIsError = false;
    Q_EMIT stateChanged();
    QObject *call = request(email);
    if (!call) {
        m_sending = false;
        Q_EMIT stateChanged();
        return;
    }
    m_pending = call;
    connect(call, SIGNAL(finished(QString)), this, SLOT(onFinished(QString)));
}

QObject *EmailCodeRequest::request(const QString &email)
{
    if (!m_calls)
        return nullptr;
    // The gate's state takes (QString, QObject *); a QML stand-in's function takes variants.
    const QMetaObject *meta = m_calls->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != "sendEmailCode" || method.parameterCount() != 2)
            continue;
        if (method.parameterMetaType(0) == QMetaType::fromType<QVariant>()) {
            QVariant result;
            method.invoke(m_calls, Qt::DirectConnection, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, email),
                          Q_ARG(QVariant, QVariant::fromValue<QObject *>(this)));
            return result.value<QObject *>();
        }
        QObject *result = nullptr;
        method.invoke(m_calls, Qt::DirectConnection, Q_RETURN_ARG(QObject *, result), Q_ARG(QString, email),
                      Q_ARG(QObject *, this));
        return result;
    }
    return nullptr;
}

void EmailCodeRequest::onFinished(const QString &error)
{
    if (sender() != m_pending)
        return;
    m_pending = nullptr;
    m_sending = false;
    if (error.isEmpty()) {
        m_message = QStringLiteral("验证码已发送，请查看邮箱");
        m_messageIsError = false;
        m_countdown = kCountdownSeconds;
        m_tick = m_timers.startSingleShot(1s, [this] { tick(); });
    } else {
        m_message = error;
        m_messageIsError = true;
    }
    Q_EMIT stateChanged();
}

void EmailCodeRequest::tick()
{
    m_tick.reset();
    m_countdown = std::max(0, m_countdown - 1);
    if (m_countdown > 0)
        m_tick = m_timers.startSingleShot(1s, [this] { tick(); });
    Q_EMIT stateChanged();
}

void EmailCodeRequest::setMessage(const QString &text, bool error)
{
    m_message = text;
    m_messageIsError = error;
    Q_EMIT stateChanged();
}

} // namespace quorvel::gate

#include "moc_email_code_request.cpp"
