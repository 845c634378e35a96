#pragma once
// What the settings screens do beyond writing one settings field: the data reset, run
// against the installed state container the way the actions are.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel::state {
class Container;
}

namespace quorvel::settings {

/// Removes everything the client stored and ends the client. Returns the error text of a
/// reset that could not run (empty once it has started).
QString resetApp(state::Container *container);

class SettingsEffects : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    /// The reset of all data; a failure comes back as `resetFailed`.
    Q_INVOKABLE void resetApp();
    /// A toast through the installed container's UI services.
    Q_INVOKABLE static void toast(const QString &text);

signals:
    void resetFailed(const QString &error);
};

} // namespace quorvel::settings
