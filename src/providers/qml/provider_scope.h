// A nested container for the part of the screen inside it: the providers named
// in `overrides` get the given values there (the editing slots of the override
// editors), and the watches inside read through it.
#pragma once

#include "providers/state/container.h"

#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel::providers::qml {

class ProviderScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// Provider name to its value inside this scope.
    Q_PROPERTY(QVariantMap overrides READ overrides WRITE setOverrides NOTIFY overridesChanged)
    /// Why an override was refused; empty when all were taken.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit ProviderScope(QQuickItem *parent = nullptr);
    ~ProviderScope() override;

    [[nodiscard]] QVariantMap overrides() const { return m_overrides; }
    void setOverrides(const QVariantMap &overrides);
    [[nodiscard]] QString error() const { return m_error; }

    /// This scope's container, made on first use inside the enclosing one; null
    /// when no root container is installed.
    [[nodiscard]] state::Container *container();

    /// The innermost scope around an object (through items' visual parents).
    [[nodiscard]] static ProviderScope *enclosing(const QObject *object);
    /// The container an object inside the screen reads: its scope's, or the root.
    [[nodiscard]] static state::Container *containerFor(const QObject *object, ProviderScope *explicitScope);

signals:
    void overridesChanged();
    void errorChanged();
    /// Watches drop their subscriptions: the container is about to go.
    void aboutToReset();
    /// Watches subscribe again to the new container.
    void reset();

private:
    QVariantMap m_overrides;
    QString m_error;
    std::unique_ptr<state::Container> m_container;
};

} // namespace quorvel::providers::qml
