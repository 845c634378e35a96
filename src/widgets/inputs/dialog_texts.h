#pragma once
// The catalogue texts the dialogs and input pages show, and the checks they share, for QML
// (the widgets module does not import the localization module; the texts follow each load).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

class DialogTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Changes with every locale load, so bindings that read it re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit DialogTexts(QObject *parent = nullptr);

    [[nodiscard]] int revision() const { return m_revision; }
    Q_INVOKABLE [[nodiscard]] static QString tr(const QString &key);
    Q_INVOKABLE [[nodiscard]] static QString format(const QString &key, const QString &value);
    /// "{label} cannot be empty" for an empty text, else nothing; `labelKey` names the
    /// catalogue text of the field ("key", "value").
    Q_INVOKABLE [[nodiscard]] static QString emptyError(const QString &text, const QString &labelKey);
    /// A C0/C1 control character, or a line or paragraph separator.
    [[nodiscard]] static bool hasControlCharacters(const QString &text);
    /// The field's own check first, then one line only, then the empty check.
    Q_INVOKABLE [[nodiscard]] static QString fieldError(const QString &ownError, const QString &text,
                                                        const QString &labelKey);

signals:
    void revisionChanged();

private:
    int m_revision = 0;
};

} // namespace quorvel::widgets
