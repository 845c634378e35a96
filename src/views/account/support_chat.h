#pragma once
// The support chat's own window: a web view that shows the chat service's page
// and nothing else. Pages of the chat host over https load in it; other web
// addresses, new windows and downloads go to the system browser; local files
// and every other scheme are refused; the page gets no camera, microphone,
// location, screen or notification rights. The browser is the installed account
// dependencies' openUrl. The web view itself lives in QML (SupportChatWindow.qml,
// SupportChatProfile.qml), so no C++ here needs the web engine's headers.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace quorvel::account {

/// Decides the chat window's navigation requests and hands the rest to the browser.
class SupportChatGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString chatHost READ chatHost WRITE setChatHost NOTIFY chatHostChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QString chatHost() const { return m_chatHost; }
    void setChatHost(const QString &host);

    /// True when the request loads in the window. A page of another web host
    /// asked for by the page itself opens in the browser; one asked for by a
    /// frame inside it is dropped, so that embedded content never opens tabs.
    Q_INVOKABLE bool admit(const QUrl &url, bool mainFrame) const;
    /// A new window or a download: a web address opens in the browser, and
    /// anything else is dropped.
    Q_INVOKABLE void openOutside(const QUrl &url) const;
    /// Whether the page gets the browser right it asked for (the view's feature number).
    Q_INVOKABLE bool grants(int feature) const;

signals:
    void chatHostChanged();

private:
    QString m_chatHost;
};

/// Opens a new chat window on `url` in `engine`, keeping the chat service's
/// session in `dataFolder` (made when missing). Throws a user-readable error
/// when the folder or the window cannot be made. The window frees itself when
/// closed. Each call opens a window of its own.
QObject *openSupportChatWindow(QQmlEngine &engine, const QUrl &url, const QString &chatHost,
                               const QString &dataFolder);

} // namespace quorvel::account
