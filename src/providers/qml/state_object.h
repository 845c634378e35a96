// The `State` singleton: the names of the providers QML may watch. The actions
// reach QML typed, through Quorvel.Actions.
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvel::providers::qml {

class StateObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(State)
    QML_SINGLETON
    Q_PROPERTY(QStringList providers READ providers CONSTANT)

public:
    explicit StateObject(QObject *parent = nullptr);
    static StateObject *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] QStringList providers() const;
};

} // namespace quorvel::providers::qml
