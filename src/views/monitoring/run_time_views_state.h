#pragma once
// The requests and logs pages' flow. Both follow a run-time list of the
// application state that can grow many times a second: the page keeps the
// newest list the provider gave and copies it into its own state at most once
// per throttle window, and only when it differs, so a flood of core events
// costs about three refreshes a second. Rows go newest first into a keyed
// model, so a refresh inserts the new rows instead of rebuilding the list.
#include "common/debouncer.h"
#include "models/view_state.h"
#include "providers/state/container.h"
#include "views/monitoring/models/connections_model.h"
#include "views/monitoring/models/logs_model.h"

#include <QByteArray>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::monitoring {

/// What both pages share: the filter (keyword chips and search text), the
/// auto-follow switch and the throttled copy of the provider's list.
class RunTimeListState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QStringList keywords READ keywords WRITE setKeywords NOTIFY filterChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(bool autoScrollToEnd READ autoScrollToEnd WRITE setAutoScrollToEnd NOTIFY autoScrollToEndChanged)
    /// Counts the copies into the page state; rows bind their ages to it.
    Q_PROPERTY(int refreshes READ refreshes NOTIFY refreshed)

public:
    static constexpr std::chrono::milliseconds kThrottleWindow{300};

    ~RunTimeListState() override;

    [[nodiscard]] virtual QStringList keywords() const = 0;
    [[nodiscard]] virtual QString query() const = 0;
    [[nodiscard]] virtual bool autoScrollToEnd() const = 0;
    virtual void setKeywords(const QStringList &keywords) = 0;
    virtual void setQuery(const QString &query) = 0;
    virtual void setAutoScrollToEnd(bool on) = 0;
    [[nodiscard]] int refreshes() const { return m_refreshes; }

    /// Adds a keyword chip unless it is already there.
    Q_INVOKABLE void addKeyword(const QString &keyword);

    void classBegin() override {}
    /// A page made from QML follows the application's container.
    void componentComplete() override;
    /// Reads the provider's list once and follows it from then on.
    void attach(state::Container *container);

signals:
    void filterChanged();
    void autoScrollToEndChanged();
    void refreshed();

protected:
    RunTimeListState(common::Throttler &throttler, models::FunctionTag tag, QObject *parent);

    /// Listens to the provider; the callback keeps the newest list and calls
    /// latestChanged().
    [[nodiscard]] virtual state::Subscription follow(state::Container &container) = 0;
    [[nodiscard]] virtual bool latestDiffersFromShown() const = 0;
    virtual void showLatest() = 0;

    void latestChanged();
    void copied();

private:
    void refreshBody();

    common::Throttler &m_throttler;
    models::FunctionTag m_tag;
    std::optional<state::Subscription> m_subscription;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_refreshes = 0;
};

/// The filter and follow switch kept in the page's state record (which has
/// `keywords`, `query` and `autoScrollToEnd`); a change of the filter refilters.
template <typename State>
class RunTimeListStateOf : public RunTimeListState
{
public:
    [[nodiscard]] const State &state() const { return m_state; }

    [[nodiscard]] QStringList keywords() const override { return m_state.keywords; }
    [[nodiscard]] QString query() const override { return m_state.query; }
    [[nodiscard]] bool autoScrollToEnd() const override { return m_state.autoScrollToEnd; }
    void setKeywords(const QStringList &keywords) override
    {
        if (keywords != m_state.keywords) {
            m_state.keywords = keywords;
            applyFilter();
            Q_EMIT this->filterChanged();
        }
    }
    void setQuery(const QString &query) override
    {
        if (query != m_state.query) {
            m_state.query = query;
            applyFilter();
            Q_EMIT this->filterChanged();
        }
    }
    void setAutoScrollToEnd(bool on) override
    {
        if (on != m_state.autoScrollToEnd) {
            m_state.autoScrollToEnd = on;
            Q_EMIT this->autoScrollToEndChanged();
        }
    }

protected:
    using RunTimeListState::RunTimeListState;
    /// Feeds the model from m_state.
    virtual void applyFilter() = 0;

    State m_state;
};

/// The connection records the core reported as requests.
class RequestsViewState : public RunTimeListStateOf<models::TrackerInfosState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvel::monitoring::ConnectionsModel *model READ model CONSTANT)

public:
    explicit RequestsViewState(QObject *parent = nullptr);
    RequestsViewState(common::Throttler &throttler, QObject *parent = nullptr);

    [[nodiscard]] ConnectionsModel *model() { return &m_model; }

protected:
    [[nodiscard]] state::Subscription follow(state::Container &container) override;
    [[nodiscard]] bool latestDiffersFromShown() const override { return m_latest != m_state.trackerInfos; }
    void showLatest() override;
    void applyFilter() override;

private:
    ConnectionsModel m_model;
    QList<models::TrackerInfo> m_latest;
};

/// Offers the bytes in a save dialog under the suggested name; the chosen
/// path, or none when cancelled. Throws when writing fails.
using LogSaver = std::function<QCoro::Task<std::optional<QString>>(QString, QByteArray)>;
/// The save dialog the logs pages export through; set once by the application.
void installLogSaver(LogSaver saver);
[[nodiscard]] const LogSaver &installedLogSaver();

/// The in-app log entries.
class LogsViewState : public RunTimeListStateOf<models::LogsState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvel::monitoring::LogsModel *model READ model CONSTANT)

public:
    explicit LogsViewState(QObject *parent = nullptr);
    LogsViewState(common::Throttler &throttler, QObject *parent = nullptr);

    [[nodiscard]] LogsModel *model() { return &m_model; }

    /// Offers the whole log (not the filtered view), addresses cut, in the
    /// save dialog; a failure is a toast, a saved file a message.
    Q_INVOKABLE void exportLogs();
    /// The same, awaitable: true when a place was chosen and written.
    QCoro::Task<bool> exportAll();

protected:
    [[nodiscard]] state::Subscription follow(state::Container &container) override;
    [[nodiscard]] bool latestDiffersFromShown() const override { return m_latest != m_state.logs; }
    void showLatest() override;
    void applyFilter() override;

private:
    LogsModel m_model;
    state::Container *m_container = nullptr;
    QList<models::Log> m_latest;
    LogNumbering m_numbering;
    // The numbered rows of m_state.logs, oldest first; filtering keeps numbers.
    QList<LogRow> m_rows;
};

} // namespace quorvel::monitoring
