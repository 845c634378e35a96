#pragma once
// The main pages' captions for QML, from the one table in PageLabelExt.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel::home {

class PageLabels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] static int count();
    /// The navigation caption of a page label; empty outside the labels.
    Q_INVOKABLE [[nodiscard]] static QString caption(int label);
};

} // namespace quorvel::home
