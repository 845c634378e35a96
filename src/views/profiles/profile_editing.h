#pragma once
// The edit-profile view's work and the profile preview: the form's fields
// made into a profile, the save with or without new file bytes, the file's
// text for the editor, an upload, and the final configuration a profile
// would run with. The free functions take the container so that tests drive
// them without a window; ProfileEditor and ProfilePreview are their QML faces.
#include "models/profile.h"
#include "models/runtime.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::state {
class Container;
}

namespace quorvel::profiles {

/// The edit form's texts and switch.
struct EditFields {
    QString name;
    QString url;
    bool autoUpdate = true;
    QString intervalText;
};

/// The profile the form describes: label, URL, auto update and interval
/// replaced, every other field as it was. An interval text that cannot be
/// read (possible only while auto update is off) keeps the old interval.
[[nodiscard]] models::Profile editedProfile(const models::Profile &original, const EditFields &fields);

/// Stores the edit. Without new bytes a changed URL is stored and downloaded
/// 300 ms later (not awaited; a failure is a toast), an unchanged one just
/// stored. With new bytes the core checks them first (a URL profile with auto
/// update on is asked whether to turn it off); a rejection is shown and
/// nothing is stored. True when the view may close.
QCoro::Task<bool> saveEdited(state::Container &c, models::Profile original, EditFields fields,
                             std::optional<QByteArray> pending);

/// The profile file's text, or none when the profile has no file yet.
[[nodiscard]] std::optional<QString> readProfileText(state::Container &c, qint64 id);

/// The size and age of the profile's file (an empty file is made when it is missing).
[[nodiscard]] std::optional<models::FileInfo> profileFileInfo(state::Container &c, qint64 id);

/// The core's verdict on edited text: empty when it may be kept. A failed
/// check has already been shown and counts as keepable.
QCoro::Task<QString> checkEditedText(state::Container &c, QString text);

/// The edit-profile view's state: fields, the file's description, bytes
/// waiting to be saved and the text last returned by the editor.
class ProfileEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY loaded)
    Q_PROPERTY(bool found READ found NOTIFY loaded)
    /// Whether the profile was opened with an address: only then are URL and auto update shown.
    Q_PROPERTY(bool isUrl READ isUrl NOTIFY loaded)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY fieldsChanged)
    Q_PROPERTY(QString url MEMBER m_url NOTIFY fieldsChanged)
    Q_PROPERTY(bool autoUpdate MEMBER m_autoUpdate NOTIFY fieldsChanged)
    Q_PROPERTY(QString intervalText MEMBER m_intervalText NOTIFY fieldsChanged)
    /// The profile's label for the editor's title: trimmed, or the id when blank.
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    Q_PROPERTY(bool hasFileInfo READ hasFileInfo NOTIFY fileChanged)
    /// "12KB  ·  Just now".
    Q_PROPERTY(QString fileDesc READ fileDesc NOTIFY fileChanged)
    Q_PROPERTY(bool hasPendingBytes READ hasPendingBytes NOTIFY fileChanged)
    /// A save is under way (the button does nothing meanwhile).
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit ProfileEditor(QObject *parent = nullptr);
    ~ProfileEditor() override;

    [[nodiscard]] QString profileId() const { return m_profile ? QString::number(m_profile->id) : QString(); }
    void setProfileId(const QString &id);
    [[nodiscard]] bool found() const { return m_profile.has_value(); }
    [[nodiscard]] bool isUrl() const { return m_profile && !m_profile->url.isEmpty(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool hasFileInfo() const { return m_fileInfo.has_value(); }
    [[nodiscard]] QString fileDesc() const;
    [[nodiscard]] bool hasPendingBytes() const { return m_pending.has_value(); }
    [[nodiscard]] bool busy() const { return m_busy; }

    /// Validates nothing: the view's fields have done that. Emits closeRequested on success.
    Q_INVOKABLE void save();
    /// The text the editor opens with (read once, then the text it last returned).
    Q_INVOKABLE QString editorText();
    /// Asks the core about `text`; emits editChecked(text, ok).
    Q_INVOKABLE void checkEdit(const QString &text);
    /// The editor returned `text`: it becomes the bytes to save.
    Q_INVOKABLE void takeEditedText(const QString &text);
    /// A file dialog; its bytes become the bytes to save.
    Q_INVOKABLE void upload();
    /// Back with bytes waiting: asks whether to save them; emits closeRequested unless a save fails.
    Q_INVOKABLE void leaveWithQuestion();

signals:
    void loaded();
    void fieldsChanged();
    void fileChanged();
    void busyChanged();
    void closeRequested();
    void editChecked(const QString &text, bool ok);

private:
    void setBusy(bool busy);
    void setPending(const QByteArray &bytes);

    std::optional<models::Profile> m_profile;
    QString m_name;
    QString m_url;
    bool m_autoUpdate = true;
    QString m_intervalText;
    std::optional<models::FileInfo> m_fileInfo;
    std::optional<QString> m_cachedText;
    std::optional<QByteArray> m_pending;
    bool m_busy = false;
};

/// The final configuration a profile would run with, built once per opening.
class ProfilePreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY profileIdChanged)
    /// Null until the text is ready (the editor shows its loading cover meanwhile).
    Q_PROPERTY(QVariant text READ text NOTIFY textChanged)
public:
    using QObject::QObject;
    [[nodiscard]] QString profileId() const { return m_profileId; }
    void setProfileId(const QString &id);
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QVariant text() const { return m_text ? QVariant(*m_text) : QVariant(); }

signals:
    void profileIdChanged();
    void textChanged();

private:
    QString m_profileId;
    QString m_title;
    std::optional<QString> m_text;
};

} // namespace quorvel::profiles
