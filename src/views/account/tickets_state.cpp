#include "tickets_state.h"

#include "panel/api.h"
#include "views/account/account_rows.h"
#include "views/account/account_rules.h"

#include <QPointer>
#include <QUrl>

namespace quorvel::account {

QCoro::Task<std::optional<QString>> pickAndUploadImage()
{
    const auto &deps = installedAccountDeps();
    if (!deps || !deps->pickImage || !deps->service)
        co_return std::nullopt;
    const auto picked = co_await deps->pickImage();
    if (!picked)
        co_return std::nullopt;
    if (!picked->bytes || picked->bytes->isEmpty())
        throw panel::QuorvelServiceError(QStringLiteral("图片内容为空"));
    co_return co_await deps->service->uploadImageToImgbb(*picked->bytes,
                                                         uploadFileName(picked->path.isEmpty() ? picked->name : picked->path));
}

// ---- list

TicketsViewState::TicketsViewState(QObject *parent) : AccountPageState(parent) {}

QVariant TicketsViewState::loadedSession() const
{
    return m_session ? QVariant::fromValue(*m_session) : QVariant();
}

QCoro::Task<std::function<void()>> TicketsViewState::fetch()
{
    const auto &deps = installedAccountDeps();
    const panel::QuorvelSession session = co_await requireSession();
    auto tickets = co_await deps->service->fetchTickets(session);
    co_return [this, session, tickets = std::move(tickets)] {
        m_tickets.setItems(tickets);
        m_session = session;
        Q_EMIT listChanged();
    };
}

void TicketsViewState::loadFailed()
{
    // A failed load leaves no list behind; only a reload in progress keeps the old one.
    clearData();
}

void TicketsViewState::clearData()
{
    m_tickets.setItems({});
    if (m_session) {
        m_session.reset();
        Q_EMIT listChanged();
    }
}

// ---- image attachment

void TicketImageAttacher::attachImage()
{
    auto task = attachImageTask();
    Q_UNUSED(task);
}

QCoro::Task<> TicketImageAttacher::attachImageTask()
{
    if (m_uploading)
        co_return;
    QPointer self(this);
    m_uploading = true;
    Q_EMIT uploadingChanged();
    try {
        const auto url = co_await pickAndUploadImage();
        if (url) {
            if (self)
                Q_EMIT imageUploaded(*url);
            accountToast(QStringLiteral("图片已上传"));
        }
    } catch (...) {
        accountToast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_uploading = false;
        Q_EMIT uploadingChanged();
    }
}

// ---- editor

QVariant TicketEditorState::session() const
{
    return m_session ? QVariant::fromValue(*m_session) : QVariant();
}

void TicketEditorState::setSession(const QVariant &session)
{
    m_session = session.canConvert<panel::QuorvelSession>() ? std::optional(session.value<panel::QuorvelSession>())
                                                            : std::nullopt;
    Q_EMIT sessionChanged();
}

void TicketEditorState::setLevel(int level)
{
    if (level < 0 || level > 2 || level == m_level)
        return;
    m_level = level;
    Q_EMIT levelChanged();
}

void TicketEditorState::submit(const QString &title, const QString &description)
{
    auto task = submitTask(title, description);
    Q_UNUSED(task);
}

QCoro::Task<> TicketEditorState::submitTask(QString title, QString description)
{
    if (const auto refusal = ticketSubmitError(title, description)) {
        accountToast(*refusal);
        co_return;
    }
    if (m_submitting)
        co_return;
    QPointer self(this);
    m_submitting = true;
    Q_EMIT submittingChanged();
    try {
        const auto &deps = installedAccountDeps();
        if (!m_session || !deps || !deps->service)
            throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
        co_await deps->service->createTicket(*m_session, title.trimmed(), m_level, description.trimmed());
        accountToast(QStringLiteral("工单已提交"));
        if (self)
            Q_EMIT submitted();
    } catch (...) {
        accountToast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_submitting = false;
        Q_EMIT submittingChanged();
    }
}

// ---- detail

TicketDetailState::TicketDetailState(QObject *parent) : AccountPageState(parent)
{
    connect(&m_attacher, &TicketImageAttacher::uploadingChanged, this, &TicketDetailState::busyChanged);
    connect(&m_attacher, &TicketImageAttacher::imageUploaded, this, &TicketDetailState::imageUploaded);
}

QVariant TicketDetailState::session() const
{
    return m_session ? QVariant::fromValue(*m_session) : QVariant();
}

void TicketDetailState::setSession(const QVariant &session)
{
    m_session = session.canConvert<panel::QuorvelSession>() ? std::optional(session.value<panel::QuorvelSession>())
                                                            : std::nullopt;
    Q_EMIT headerChanged();
}

void TicketDetailState::setTicketId(qint64 id)
{
    if (id == m_ticketId)
        return;
    m_ticketId = id;
    Q_EMIT headerChanged();
}

QString TicketDetailState::subject() const
{
    return m_detail ? m_detail->ticket.subject : QString();
}

QString TicketDetailState::levelText() const
{
    return m_detail ? ticketLevelText(int(m_detail->ticket.level)) : QString();
}

QString TicketDetailState::stateText() const
{
    if (!m_detail)
        return {};
    return ticketStateText(ticketState(int(m_detail->ticket.status), int(m_detail->ticket.replyStatus.value_or(0))));
}

bool TicketDetailState::closed() const
{
    return m_detail && ticketState(int(m_detail->ticket.status), 0) == TicketState::closed;
}

QString TicketDetailState::createdText() const
{
    return m_detail ? ticketDateText(m_detail->ticket.createdAt) : QString();
}

QCoro::Task<std::function<void()>> TicketDetailState::fetch()
{
    const auto &deps = installedAccountDeps();
    if (!m_session || !deps || !deps->service)
        throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
    auto detail = co_await deps->service->fetchTicket(*m_session, m_ticketId);
    co_return [this, detail = std::move(detail)] {
        m_messages.setMessages(detail.messages);
        m_detail = detail;
        Q_EMIT headerChanged();
    };
}

void TicketDetailState::clearData()
{
    m_detail.reset();
    m_messages.setMessages({});
    Q_EMIT headerChanged();
}

void TicketDetailState::openLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    const auto &deps = installedAccountDeps();
    if (deps && deps->openUrl)
        deps->openUrl(url);
}

void TicketDetailState::reply(const QString &text)
{
    auto task = replyTask(text);
    Q_UNUSED(task);
}

QCoro::Task<> TicketDetailState::replyTask(QString text)
{
    text = text.trimmed();
    if (text.isEmpty()) {
        accountToast(QStringLiteral("请输入回复内容"));
        co_return;
    }
    if (m_replying)
        co_return;
    QPointer self(this);
    m_replying = true;
    Q_EMIT busyChanged();
    try {
        const auto &deps = installedAccountDeps();
        if (!m_session || !deps || !deps->service)
            throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
        co_await deps->service->replyTicket(*m_session, m_ticketId, text);
        if (self)
            Q_EMIT replied();
        accountToast(QStringLiteral("回复已发送"));
        if (self)
            refresh();
    } catch (...) {
        accountToast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_replying = false;
        Q_EMIT busyChanged();
    }
}

void TicketDetailState::requestClose()
{
    if (m_closing || closed() || !m_detail)
        return;
    Q_EMIT closeRequested();
}

void TicketDetailState::confirmClose()
{
    auto task = closeTask();
    Q_UNUSED(task);
}

QCoro::Task<> TicketDetailState::closeTask()
{
    if (m_closing || closed())
        co_return;
    QPointer self(this);
    m_closing = true;
    Q_EMIT busyChanged();
    try {
        const auto &deps = installedAccountDeps();
        if (!m_session || !deps || !deps->service)
            throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
        co_await deps->service->closeTicket(*m_session, m_ticketId);
        accountToast(QStringLiteral("工单已关闭"));
        if (self)
            refresh();
    } catch (...) {
        accountToast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_closing = false;
        Q_EMIT busyChanged();
    }
}

} // namespace quorvel::account

#include "moc_tickets_state.cpp"
