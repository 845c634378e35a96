#pragma once
// Fills the editor from outside: a file the user picked or an http(s) address. Imported
// bytes must be UTF-8 text; anything else is refused with a message for the user, and
// nothing is saved or run: the page only shows the text for the user to act on.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::common {
class Request;
}

namespace quorvel::widgets::editor {

class TextImporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit TextImporter(QObject *parent = nullptr);

    /// Files above this size are not read (a profile or script is far smaller).
    static constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;

    [[nodiscard]] bool busy() const { return m_busy; }

    /// The message for an address typed into the import dialog, empty when it is fine:
    /// empty, not an address, or an address of a scheme other than http and https.
    Q_INVOKABLE static QString validateUrl(const QString &url);
    /// Downloads the address; `imported` or `failed` follows.
    Q_INVOKABLE void importUrl(const QString &url);
    /// Reads a local file (a path or a file: URL); `imported` or `failed` follows at once.
    Q_INVOKABLE void importFile(const QString &pathOrUrl);
    /// Opens the platform's file dialog and imports the chosen file; nothing on cancel.
    Q_INVOKABLE void pickFile();

    /// UTF-8 text without NUL bytes (a leading byte-order mark is dropped), or none.
    [[nodiscard]] static std::optional<QString> decodeText(const QByteArray &bytes);

    /// Tests hand in a client of their own; otherwise the process-wide one is used.
    void setRequest(common::Request *request) { m_request = request; }

signals:
    void busyChanged();
    void imported(const QString &text);
    void failed(const QString &message);

private:
    void setBusy(bool busy);
    common::Request *m_request = nullptr;
    bool m_busy = false;
};

} // namespace quorvel::widgets::editor
