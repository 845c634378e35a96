#pragma once
// The account traffic screen's state: the load of the last 30 days of the traffic
// log (a new load on every opening and refresh), the trend of 30 calendar days,
// the selected day and the table's page.
#include "dashboard_rules.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::panel {
class QuorvelAuthService;
}

namespace quorvel::dashboard {

class TrafficDetailsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasTraffic READ hasTraffic NOTIFY changed)
    /// The 30 days, oldest first: {label "MM/dd", tooltipDate "yyyy/MM/dd", upload, download, total} (bytes).
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(double upperBound READ upperBound NOTIFY changed)
    /// The six axis labels, bottom first.
    Q_PROPERTY(QStringList axisLabels READ axisLabels NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE select NOTIFY selectionChanged)
    Q_PROPERTY(QVariantMap selectedDay READ selectedDay NOTIFY selectionChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCountValue NOTIFY changed)
    Q_PROPERTY(QString rangeText READ range NOTIFY pageChanged)
    /// The rows of the page: {date, upload, download, rate, total} as texts.
    Q_PROPERTY(QVariantList pageRows READ pageRows NOTIFY pageChanged)
public:
    explicit TrafficDetailsState(QObject *parent = nullptr);
    ~TrafficDetailsState() override;

    /// The account service to ask and the clock (ms since the epoch) and zone of the
    /// 30 days; by default the process's service, the system clock and the local zone.
    struct Sources
    {
        panel::QuorvelAuthService *service = nullptr;
        std::function<qint64()> clock;
        std::optional<QTimeZone> zone;
        /// Replaces the account service's log (scenes that show canned rows).
        std::function<QCoro::Task<QList<panel::QuorvelTrafficLog>>()> fetch;
    };
    static void setSources(Sources sources);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] bool hasTraffic() const { return m_chart.hasTraffic(); }
    [[nodiscard]] QVariantList days() const;
    [[nodiscard]] double upperBound() const { return m_chart.upperBound; }
    [[nodiscard]] QStringList axisLabels() const;
    [[nodiscard]] int selectedIndex() const { return m_selected.value_or(-1); }
    [[nodiscard]] QVariantMap selectedDay() const;
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int pageCountValue() const { return pageCount(rowCount()); }
    [[nodiscard]] QString range() const { return rangeText(m_page, rowCount()); }
    [[nodiscard]] QVariantList pageRows() const;
    [[nodiscard]] const QList<panel::QuorvelTrafficLog> &rows() const { return m_rows; }

    /// A new load; the progress shows until it ends.
    Q_INVOKABLE void refresh();
    QCoro::Task<> load();
    /// Only a page from 0 to the last is taken.
    Q_INVOKABLE void goToPage(int page);
    /// The day under a tap at `x` of a chart `width` wide.
    Q_INVOKABLE void selectAt(double x, double width);
    void select(int index);

Q_SIGNALS:
    void changed();
    void pageChanged();
    void selectionChanged();

private:
    void setRows(QList<panel::QuorvelTrafficLog> rows);

    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
    bool m_loading = false;
    QString m_error;
    QList<panel::QuorvelTrafficLog> m_rows;
    TrafficChartData m_chart;
    std::optional<int> m_selected;
    int m_page = 0;
};

} // namespace quorvel::dashboard
