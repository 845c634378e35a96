#pragma once
// The connections page's flow: it polls the core for the open connections,
// one fetch at a time, and feeds the filtered list to a keyed model. A fetch
// that fails does not end the polling: the next one waits longer (see
// pollDelay) and the page says that the core is not answering until a fetch
// succeeds again.
#include "common/timer_source.h"
#include "models/view_state.h"
#include "views/monitoring/models/connections_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::monitoring {

/// What the page asks of the core; the real one forwards to the core
/// controller, tests give a scripted one.
class ConnectionsCore
{
public:
    virtual ~ConnectionsCore() = default;
    /// None when the core did not answer readably.
    virtual QCoro::Task<std::optional<QList<models::TrackerInfo>>> getConnections() = 0;
    virtual QCoro::Task<> closeConnection(QString id) = 0;
    virtual QCoro::Task<> closeConnections() = 0;
};

/// The core the pages made from QML ask; set once by the application at
/// start-up. Without one every fetch counts as unanswered.
void installConnectionsCore(std::shared_ptr<ConnectionsCore> core);
[[nodiscard]] std::shared_ptr<ConnectionsCore> installedConnectionsCore();

class ConnectionsViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvel::monitoring::ConnectionsModel *model READ model CONSTANT)
    Q_PROPERTY(QStringList keywords READ keywords WRITE setKeywords NOTIFY filterChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(bool coreNotAnswering READ coreNotAnswering NOTIFY failuresChanged)
    /// Counts the lists applied; rows bind their ages to it.
    Q_PROPERTY(int refreshes READ refreshes NOTIFY refreshed)

public:
    /// On the installed core and the UI thread's timers.
    explicit ConnectionsViewState(QObject *parent = nullptr);
    ConnectionsViewState(std::shared_ptr<ConnectionsCore> core, common::TimerSource &timers,
                         QObject *parent = nullptr);
    ~ConnectionsViewState() override;

    [[nodiscard]] ConnectionsModel *model() { return &m_model; }
    [[nodiscard]] QStringList keywords() const { return m_state.keywords; }
    [[nodiscard]] QString query() const { return m_state.query; }
    [[nodiscard]] int failures() const { return m_failures; }
    [[nodiscard]] bool coreNotAnswering() const;
    [[nodiscard]] int refreshes() const { return m_refreshes; }
    /// The last list the core gave, unfiltered.
    [[nodiscard]] const QList<models::TrackerInfo> &connections() const { return m_state.trackerInfos; }
    [[nodiscard]] bool fetchInFlight() const { return m_inFlight; }

    /// Starts the polling chain (once); the page calls it when first shown.
    Q_INVOKABLE void start();
    void setKeywords(const QStringList &keywords);
    void setQuery(const QString &query);
    /// Adds a keyword chip unless it is already there.
    Q_INVOKABLE void addKeyword(const QString &keyword);
    Q_INVOKABLE void closeConnection(const QString &id);
    Q_INVOKABLE void closeAll();

signals:
    void filterChanged();
    void failuresChanged();
    void refreshed();

private:
    QCoro::Task<> poll();
    QCoro::Task<> refresh();
    QCoro::Task<> closeOne(QString id);
    QCoro::Task<> closeEvery();
    void apply(QList<models::TrackerInfo> list);
    void setFailures(int failures);
    void applyFilter();

    std::shared_ptr<ConnectionsCore> m_core;
    common::TimerSource &m_timers;
    ConnectionsModel m_model;
    models::TrackerInfosState m_state;
    std::optional<common::TimerSource::TimerId> m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_failures = 0;
    int m_refreshes = 0;
    bool m_started = false;
    bool m_inFlight = false;
};

} // namespace quorvel::monitoring
