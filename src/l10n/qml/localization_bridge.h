#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorvel::l10n {

/// The catalogue for QML. Views use the `L10n` singleton on top of it, whose functions are
/// re-bound on every load so that bindings calling them are evaluated again.
class LocalizationBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(L10nBridge)
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)
    Q_PROPERTY(QStringList supportedLocales READ supportedLocales CONSTANT)

public:
    explicit LocalizationBridge(QObject *parent = nullptr);

    [[nodiscard]] QString localeName() const;
    [[nodiscard]] QStringList supportedLocales() const;

    Q_INVOKABLE [[nodiscard]] QString text(const QString &key) const;
    Q_INVOKABLE [[nodiscard]] QString format(const QString &key, const QString &value) const;
    Q_INVOKABLE [[nodiscard]] QString count(const QString &key, double count) const;
    Q_INVOKABLE [[nodiscard]] QString lookup(const QString &key) const;
    /// Loads a locale by name ("ja", "zh_CN", "de_DE").
    Q_INVOKABLE void load(const QString &localeName);
    Q_INVOKABLE [[nodiscard]] bool isSupported(const QString &localeName) const;

signals:
    void localeChanged();
};

} // namespace quorvel::l10n
