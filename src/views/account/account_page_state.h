#pragma once
// What every account page's state shares: one pending load at a time (a refresh
// replaces it, and a load that was replaced or outlived its page changes
// nothing), the load's status and friendly error text, and the end of the
// session: on logout a page drops everything it had loaded.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::account {

class AccountPageState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    /// "idle" before the first load, then "loading", "ready" or "error".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)

public:
    explicit AccountPageState(QObject *parent = nullptr);

    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString errorText() const { return m_errorText; }

    /// Starts a load that replaces the pending one.
    Q_INVOKABLE void refresh();
    /// The same, awaitable (tests).
    QCoro::Task<> refreshTask();

signals:
    void statusChanged();

protected:
    /// Fetches the page's data and gives what applies it; runs only the fetching part
    /// while the page may go away.
    virtual QCoro::Task<std::function<void()>> fetch() = 0;
    /// Forgets every loaded value (the session ended).
    virtual void clearData() = 0;
    /// The current load failed.
    virtual void loadFailed() {}

private:
    void setStatus(const QString &status, const QString &error = {});

    QString m_status = QStringLiteral("idle");
    QString m_errorText;
    int m_generation = 0;
};

} // namespace quorvel::account
