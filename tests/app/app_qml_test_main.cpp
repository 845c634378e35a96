// Qt Quick Test of the root's toast layer over the real toast queue: the status
// manager on a hand-driven clock, read through the same feed the root window
// gets. QML reaches it as `toastStage`.
#include "app/toast_feed.h"
#include "fake_timer_source.h"
#include "manager/status_manager.h"
#include "qml_plugins.h"
#include "qml_test_setup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

#include <chrono>
#include <memory>

/// The queue, its clock and its feed; `reset` starts each case on an empty queue.
class ToastStage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *feed READ feed NOTIFY feedChanged)
    Q_PROPERTY(int actionsRun READ actionsRun NOTIFY actionsRunChanged)
public:
    ToastStage() { reset(); }
    [[nodiscard]] QObject *feed() const { return m_feed.get(); }
    [[nodiscard]] int actionsRun() const { return m_actionsRun; }

    Q_INVOKABLE void reset()
    {
        m_feed.reset();
        m_status.reset();
        m_timers = std::make_shared<quorvel::testing::FakeTimerSource>();
        m_status = std::make_unique<quorvel::manager::StatusManager>(m_timers);
        m_feed = std::make_unique<quorvel::app::ToastFeed>(*m_status);
        m_actionsRun = 0;
        Q_EMIT feedChanged();
        Q_EMIT actionsRunChanged();
    }
    /// Queues a toast, with a button when `actionLabel` is not empty.
    Q_INVOKABLE QString show(const QString &text, const QString &actionLabel = {})
    {
        std::optional<quorvel::models::MessageActionState> action;
        if (!actionLabel.isEmpty())
            action = quorvel::models::MessageActionState{actionLabel, [this] {
                                                             ++m_actionsRun;
                                                             Q_EMIT actionsRunChanged();
                                                         }};
        return m_status->message(text, action);
    }
    Q_INVOKABLE void advance(int ms) { m_timers->advance(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE int waiting() const { return int(m_status->waiting()); }

Q_SIGNALS:
    void feedChanged();
    void actionsRunChanged();

private:
    std::shared_ptr<quorvel::testing::FakeTimerSource> m_timers;
    std::unique_ptr<quorvel::manager::StatusManager> m_status;
    std::unique_ptr<quorvel::app::ToastFeed> m_feed;
    int m_actionsRun = 0;
};

class Setup : public quorvel::testing::QmlTestSetup
{
public:
    Setup() { exposeToQml(QStringLiteral("toastStage"), &m_stage); }

private:
    ToastStage m_stage;
};

QUICK_TEST_MAIN_WITH_SETUP(app_qml_test, Setup)

#include "app_qml_test_main.moc"
