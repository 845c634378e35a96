// The `Enums` singleton of Quorvel.Enums: every shared enumeration, registered
// once, as a map from value name to index (`Enums.PageLabel.proxies` is 1).
// Enumerations cross into QML as their indices; QML never writes the numbers.
#pragma once

#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvel::models::qml {

class EnumsObject : public QQmlPropertyMap
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Enums)
    QML_SINGLETON

public:
    explicit EnumsObject(QObject *parent = nullptr);
    static EnumsObject *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

protected:
    // Read-only: a screen that writes an enumeration's value would change it for all.
    QVariant updateValue(const QString &key, const QVariant &input) override;
};

} // namespace quorvel::models::qml
