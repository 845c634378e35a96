#pragma once
// The proxies page's delay tests for QML: one card's entry or the entries a
// group shows, run by the routines of the actions on the installed container.

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorvel::proxies {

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
    /// Tests the entries shown in one group; `groupName` comes back with groupTested.
    Q_INVOKABLE void testGroup(const QStringList &names, const QString &testUrl, const QString &groupName = {});

signals:
    void runningChanged();
    /// A group test has ended (its results are stored).
    void groupTested(const QString &groupName);

private:
    int m_running = 0;
};

} // namespace quorvel::proxies
