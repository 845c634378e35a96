#pragma once
// The delay tests every caller of the proxies page uses: one proxy entry (a
// nested group resolves to the proxy it finally uses, under the test URL of
// the group that chose it) and many entries at once, awaited in slices of 100,
// after which the sort counter rises so a sort by delay can follow.
#include "models/proxy.h"
#include "models/runtime.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::state {
class Container;
}

namespace quorvel::proxies {

/// Completes when the result is stored; an entry that resolves to no proxy is left alone.
QCoro::Task<> proxyDelayTest(state::Container &c, models::Proxy proxy, std::optional<QString> testUrl);
/// Starts every test at once and awaits them in list order; the sort counter rises
/// only when none failed (the first error is raised once all have ended).
QCoro::Task<> delayTest(state::Container &c, QList<models::Proxy> proxies, std::optional<QString> testUrl);

/// The tests for QML, on the installed container.
class DelayTests : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int running READ running NOTIFY runningChanged)
public:
    using QObject::QObject;
    [[nodiscard]] int running() const { return m_running; }
    /// Tests one card's entry; an empty test URL counts as none.
    Q_INVOKABLE void testProxy(const QString &name, const QString &testUrl);
    /// Tests the entries shown in one group.
    Q_INVOKABLE void testGroup(const QStringList &names, const QString &testUrl);

signals:
    void runningChanged();
    /// A group test has ended (its results are stored).
    void groupTested();

private:
    int m_running = 0;
};

} // namespace quorvel::proxies
