#pragma once
// The e-mail code request of the registration and reset pages: the checks made
// before a code is asked for, the request through the page's calls, the message
// it ends with and the 60 s before another code may be asked for. Pages bind
// the send button and the message line to it; the time comes from a TimerSource,
// so the countdown can be driven by hand.
#include "common/timer_source.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::gate {

class EmailCodeRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Whatever offers `sendEmailCode(email, owner)` returning an object with a
    /// `finished(error)` signal (the gate's state, or a stand-in).
    Q_PROPERTY(QObject *calls READ calls WRITE setCalls NOTIFY callsChanged)
    Q_PROPERTY(Form form READ form WRITE setForm NOTIFY formChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY stateChanged)
    /// No new request while one is out or the countdown runs.
    Q_PROPERTY(bool locked READ locked NOTIFY stateChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool messageIsError READ messageIsError NOTIFY stateChanged)

public:
    enum class Form { Registration, Reset };
    Q_ENUM(Form)
    static constexpr int kCountdownSeconds = 60;

    /// On the UI thread's timers.
    explicit EmailCodeRequest(QObject *parent = nullptr);
    explicit EmailCodeRequest(common::TimerSource &timers, QObject *parent = nullptr);
    ~EmailCodeRequest() override;

    [[nodiscard]] QObject *calls() const { return m_calls; }
    void setCalls(QObject *calls);
    [[nodiscard]] Form form() const { return m_form; }
    void setForm(Form form);
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] int countdown() const { return m_countdown; }
    [[nodiscard]] bool locked() const { return m_sending || m_countdown > 0; }
    [[nodiscard]] QString buttonLabel() const;
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] bool messageIsError() const { return m_messageIsError; }

    /// Checks the address and the passwords (the first failure becomes the
    /// message) and asks for a code; does nothing while locked.
    Q_INVOKABLE void send(const QString &email, const QString &password, const QString &confirm);

Q_SIGNALS:
    void callsChanged();
    void formChanged();
    void stateChanged();

private Q_SLOTS:
    void onFinished(const QString &error);

private:
    /// The call object the page's calls returned, or null when none was made.
    QObject *request(const QString &email);
    void setMessage(const QString &text, bool error);
    void tick();

    common::TimerSource &m_timers;
    QPointer<QObject> m_calls;
    QPointer<QObject> m_pending;
    Form m_form = Form::Registration;
    bool m_sending = false;
    int m_countdown = 0;
    QString m_message;
    bool m_messageIsError = false;
    std::optional<common::TimerSource::TimerId> m_tick;
};

} // namespace quorvel::gate
