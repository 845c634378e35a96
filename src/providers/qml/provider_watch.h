// One provider's value for QML: `ProviderWatch { provider: "appSettingProvider" }`
// (with `arg` for a family member). The subscription lives as long as the
// watch, so leaving a screen lets its auto-dispose providers go.
#pragma once

#include "providers/qml/provider_scope.h"
#include "providers/qml/watch_binding.h"

#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorvel::providers::qml {

class ProviderWatch : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged REQUIRED)
    Q_PROPERTY(QVariant arg READ arg WRITE setArg NOTIFY argChanged)
    /// A scope given explicitly; by default the innermost one around the watch.
    Q_PROPERTY(quorvel::providers::qml::ProviderScope *scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit ProviderWatch(QObject *parent = nullptr);
    ~ProviderWatch() override;

    [[nodiscard]] QString provider() const { return m_binding.provider; }
    void setProvider(const QString &provider);
    [[nodiscard]] QVariant arg() const { return m_binding.arg; }
    void setArg(const QVariant &arg);
    [[nodiscard]] ProviderScope *scope() const { return m_binding.scope(); }
    void setScope(ProviderScope *scope);
    [[nodiscard]] QVariant value() const;
    [[nodiscard]] QString error() const { return m_error; }

    /// Sets the given fields of the record a notifier holds.
    Q_INVOKABLE bool patch(const QVariantMap &fields);
    /// Replaces the state of a notifier.
    Q_INVOKABLE bool assign(const QVariant &value);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void argChanged();
    void scopeChanged();
    void valueChanged();
    void errorChanged();

private:
    void onChanged();

    WatchBinding m_binding;
    QString m_error;
};

} // namespace quorvel::providers::qml
