#pragma once
// The support tickets pages: the list ("我的工单"), the editor of a new ticket
// ("新建工单") and one ticket's conversation ("工单详情"). The list looks the
// session up; the pages it opens are handed that session.
#include "panel/auth_service.h"
#include "views/account/account_page_state.h"
#include "views/account/models/messages_model.h"
#include "views/account/models/tickets_model.h"

#include <optional>

namespace quorvel::account {

/// Picks an image, uploads it under its own file name and gives its URL; none
/// when nothing was picked. Fails with "图片内容为空" for a file without bytes.
QCoro::Task<std::optional<QString>> pickAndUploadImage();

class TicketsViewState : public AccountPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TicketsModel *tickets READ tickets CONSTANT)
    /// A list is held (it stays during a reload; a failed load drops it): the
    /// floating "新建工单" button is enabled only then.
    Q_PROPERTY(bool hasList READ hasList NOTIFY listChanged)

public:
    explicit TicketsViewState(QObject *parent = nullptr);
    [[nodiscard]] TicketsModel *tickets() { return &m_tickets; }
    [[nodiscard]] bool hasList() const { return m_session.has_value(); }
    /// The session the list was loaded with, for the pages it opens.
    [[nodiscard]] std::optional<panel::QuorvelSession> session() const { return m_session; }
    /// The loaded session, wrapped, for the editor and detail pages.
    Q_INVOKABLE QVariant loadedSession() const;

signals:
    void listChanged();

protected:
    QCoro::Task<std::function<void()>> fetch() override;
    void clearData() override;
    void loadFailed() override;

private:
    TicketsModel m_tickets;
    std::optional<panel::QuorvelSession> m_session;
};

/// Attaching an image to a field: one upload at a time; the URL arrives as imageUploaded.
class TicketImageAttacher : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploadingChanged)
public:
    explicit TicketImageAttacher(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] bool uploading() const { return m_uploading; }
    Q_INVOKABLE void attachImage();
    QCoro::Task<> attachImageTask();
signals:
    void uploadingChanged();
    void imageUploaded(const QString &url);

private:
    bool m_uploading = false;
};

class TicketEditorState : public TicketImageAttacher
{
    Q_OBJECT
    QML_ELEMENT
    /// The session handed over by the list (a QVariant-wrapped session).
    Q_PROPERTY(QVariant session READ session WRITE setSession NOTIFY sessionChanged)
    /// 0 "普通", 1 "重要" (at first), 2 "紧急".
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    explicit TicketEditorState(QObject *parent = nullptr) : TicketImageAttacher(parent) {}
    [[nodiscard]] QVariant session() const;
    void setSession(const QVariant &session);
    [[nodiscard]] int level() const { return m_level; }
    void setLevel(int level);
    [[nodiscard]] bool submitting() const { return m_submitting; }

    Q_INVOKABLE void submit(const QString &title, const QString &description);
    QCoro::Task<> submitTask(QString title, QString description);

signals:
    void sessionChanged();
    void levelChanged();
    void submittingChanged();
    /// The ticket was created: the editor closes with true.
    void submitted();

private:
    std::optional<panel::QuorvelSession> m_session;
    int m_level = 1;
    bool m_submitting = false;
};

class TicketDetailState : public AccountPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant session READ session WRITE setSession NOTIFY headerChanged)
    Q_PROPERTY(qint64 ticketId READ ticketId WRITE setTicketId NOTIFY headerChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY headerChanged)
    Q_PROPERTY(QString subject READ subject NOTIFY headerChanged)
    Q_PROPERTY(QString levelText READ levelText NOTIFY headerChanged)
    Q_PROPERTY(QString stateText READ stateText NOTIFY headerChanged)
    Q_PROPERTY(bool closed READ closed NOTIFY headerChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY headerChanged)
    Q_PROPERTY(MessagesModel *messages READ messages CONSTANT)
    Q_PROPERTY(bool replying READ replying NOTIFY busyChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY busyChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY busyChanged)

public:
    explicit TicketDetailState(QObject *parent = nullptr);
    [[nodiscard]] QVariant session() const;
    void setSession(const QVariant &session);
    [[nodiscard]] qint64 ticketId() const { return m_ticketId; }
    void setTicketId(qint64 id);
    [[nodiscard]] bool hasDetail() const { return m_detail.has_value(); }
    [[nodiscard]] QString subject() const;
    [[nodiscard]] QString levelText() const;
    [[nodiscard]] QString stateText() const;
    [[nodiscard]] bool closed() const;
    [[nodiscard]] QString createdText() const;
    [[nodiscard]] MessagesModel *messages() { return &m_messages; }
    [[nodiscard]] bool replying() const { return m_replying; }
    [[nodiscard]] bool closing() const { return m_closing; }
    [[nodiscard]] bool uploading() const { return m_attacher.uploading(); }

    Q_INVOKABLE void reply(const QString &text);
    /// Asks to close the ticket (closeRequested) unless it is closed or closing.
    Q_INVOKABLE void requestClose();
    Q_INVOKABLE void confirmClose();
    Q_INVOKABLE void attachImage() { m_attacher.attachImage(); }
    /// Opens a message's link in the system browser (web links only).
    Q_INVOKABLE void openLink(const QString &link);
    QCoro::Task<> replyTask(QString text);
    QCoro::Task<> closeTask();

signals:
    void headerChanged();
    void busyChanged();
    /// The reply went out: the field is cleared.
    void replied();
    void closeRequested();
    void imageUploaded(const QString &url);

protected:
    QCoro::Task<std::function<void()>> fetch() override;
    void clearData() override;

private:
    std::optional<panel::QuorvelSession> m_session;
    qint64 m_ticketId = 0;
    std::optional<panel::QuorvelTicketDetail> m_detail;
    MessagesModel m_messages;
    TicketImageAttacher m_attacher;
    bool m_replying = false;
    bool m_closing = false;
};

} // namespace quorvel::account
