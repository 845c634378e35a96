// The status manager's current toast as the root's toast layer reads it.
#pragma once

#include <QObject>
#include <QPointer>

namespace quorvel::manager {
class StatusManager;
}

namespace quorvel::app {

class ToastFeed : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasToast READ hasToast NOTIFY changed)
    Q_PROPERTY(QString toastId READ toastId NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
public:
    explicit ToastFeed(manager::StatusManager &status, QObject *parent = nullptr);

    [[nodiscard]] bool hasToast() const;
    [[nodiscard]] QString toastId() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString actionLabel() const;

    /// A swipe: the toast goes (a late swipe changes nothing).
    Q_INVOKABLE void cancel(const QString &id);
    /// The toast's button: dismissed, then its action runs.
    Q_INVOKABLE void trigger(const QString &id);

Q_SIGNALS:
    void changed();

private:
    QPointer<manager::StatusManager> m_status;
};

} // namespace quorvel::app
