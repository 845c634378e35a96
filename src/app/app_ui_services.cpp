#include "app/app_ui_services.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "common/error_text.h"
#include "common/redact.h"
#include "l10n/app_localizations.h"
#include "manager/status_manager.h"
#include "providers/runtime_providers.h"
#include "widgets/nav/pending_result.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

namespace quorvel::app {

namespace ac = quorvel::actions;

namespace {


QString tipText()
{
    try {
        return l10n::currentAppLocalizations().tip();
    } catch (const std::exception &) {
        return QStringLiteral("tip");
    }
}

QString spanStyle(ac::MessageSpan::Style style)
{
    switch (style) {
    case ac::MessageSpan::Style::headlineSmall:
        return QStringLiteral("headlineSmall");
    case ac::MessageSpan::Style::link:
        return QStringLiteral("link");
    case ac::MessageSpan::Style::bodyMedium:
        break;
    }
    return QStringLiteral("bodyMedium");
}

} // namespace

AppUiServices::AppUiServices(manager::StatusManager &status, std::shared_ptr<common::Picker> picker,
                             QObject *parent)
    : QObject(parent), m_status(status), m_picker(std::move(picker))
{
}

void AppUiServices::setRoot(QQuickWindow *root)
{
    m_root = root;
}

void AppUiServices::showNotifier(const QString &text)
{
    // Before the first frame there is nowhere to show it; the text is dropped.
    if (text.isEmpty() || !m_root)
        return;
    m_status.message(text);
}

QCoro::Task<std::optional<QVariant>> AppUiServices::openDialog(const char *function, QVariantList arguments)
{
    if (!m_root)
        co_return std::nullopt;
    QVariant returned;
    const bool called = QMetaObject::invokeMethod(m_root.data(), function, Q_RETURN_ARG(QVariant, returned),
                                                  Q_ARG(QVariant, QVariant(arguments)));
    auto *pending = qobject_cast<widgets::PendingResult *>(returned.value<QObject *>());
    if (!called || !pending) {
        common::commonPrint().log(QStringLiteral("the dialog %1 could not be opened").arg(QString::fromUtf8(function)),
                                  models::LogLevel::warning);
        co_return std::nullopt;
    }
    common::Completion<QVariant> done;
    pending->onSettled(this, [done](const QVariant &value, bool) mutable { done.complete(value); });
    auto wait = done.wait(pending);
    std::optional<QVariant> value = co_await wait;
    co_return value;
}

QCoro::Task<std::optional<bool>> AppUiServices::showMessage(ac::MessageRequest request)
{
    QVariantList spans;
    if (request.spans.isEmpty()) {
        spans << QVariantMap{{QStringLiteral("text"), request.text}, {QStringLiteral("style"), QStringLiteral("bodyMedium")}};
    } else {
        for (const auto &span : std::as_const(request.spans))
            spans << QVariantMap{{QStringLiteral("text"), span.text}, {QStringLiteral("style"), spanStyle(span.style)}};
    }
    const QVariantMap spec{
        {QStringLiteral("title"), request.title.isEmpty() ? tipText() : request.title},
        {QStringLiteral("spans"), spans},
        {QStringLiteral("confirmText"), request.confirmText},
        {QStringLiteral("cancelText"), request.cancelText},
        {QStringLiteral("cancelable"), request.cancelable},
    };
    auto open = openDialog("openMessage", {spec});
    const std::optional<QVariant> value = co_await open;
    if (!value || !value->isValid() || value->typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return value->toBool();
}

QCoro::Task<std::optional<bool>> AppUiServices::showAllUpdatingMessagesDialog(QList<QPair<QString, QString>> messages)
{
    QVariantList rows;
    for (const auto &[label, message] : std::as_const(messages))
        rows << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("message"), message}};
    auto open = openDialog("openUpdatingMessages", {QVariantMap{{QStringLiteral("title"), tipText()},
                                                                {QStringLiteral("messages"), rows}}});
    const std::optional<QVariant> value = co_await open;
    if (!value || !value->isValid())
        co_return std::nullopt;
    co_return value->toBool();
}

QCoro::Task<bool> AppUiServices::safeRun(Body body, ac::RunOptions options)
{
    std::exception_ptr failure;
    try {
        auto task = body();
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    const QString error = common::errorText(failure);
    // Exceptions carry no stack here; the text keeps its place for the reader of the log.
    // The user is shown the text as it is; a server's error page in it may echo
    // the request, tokens included, so the log gets it redacted.
    common::commonPrint().log(QStringLiteral("%1 ===> %2, <no stack trace>")
                                  .arg(options.title.isEmpty() ? QStringLiteral("null") : options.title,
                                       common::redactAddressesIn(error)),
                              models::LogLevel::warning);
    if (options.silence) {
        showNotifier(error);
    } else {
        ac::MessageRequest request;
        request.title = options.title.isEmpty() ? tipText() : options.title;
        request.text = error;
        auto shown = showMessage(request);
        co_await shown;
    }
    co_return false;
}

QCoro::Task<bool> AppUiServices::loadingRun(Body body, std::optional<models::LoadingTag> tag, ac::RunOptions options)
{
    std::shared_ptr<providers::Loading> flag;
    if (tag && m_container) {
        flag = m_container->notifier(providers::loadingProvider(*tag));
        flag->start();
    }
    bool ok = false;
    try {
        auto run = safeRun(std::move(body), std::move(options));
        ok = co_await run;
    } catch (...) {
        if (flag)
            flag->stop();
        throw;
    }
    if (flag)
        flag->stop();
    co_return ok;
}

void AppUiServices::afterNextFrame(std::function<void()> fn)
{
    if (!m_root || !m_root->isVisible()) {
        QTimer::singleShot(0, this, std::move(fn));
        return;
    }
    // Swapped on the render thread: the work comes back to this thread, once.
    connect(m_root.data(), &QQuickWindow::frameSwapped, this, std::move(fn),
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_root->update();
}

bool AppUiServices::isResumed() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

models::Brightness AppUiServices::platformBrightness() const
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? models::Brightness::dark
                                                                                  : models::Brightness::light;
}

bool AppUiServices::canPop() const
{
    if (!m_root)
        return false;
    QVariant answer;
    QMetaObject::invokeMethod(m_root.data(), "canPopRoute", Q_RETURN_ARG(QVariant, answer));
    return answer.toBool();
}

void AppUiServices::popUntilFirst()
{
    if (m_root)
        QMetaObject::invokeMethod(m_root.data(), "popUntilFirst");
}

bool AppUiServices::isOpenableUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool AppUiServices::openUrl(const QUrl &url)
{
    if (!isOpenableUrl(url)) {
        common::commonPrint().log(QStringLiteral("refused to open an address of scheme \"%1\"").arg(url.scheme()),
                                  models::LogLevel::warning);
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QCoro::Task<std::optional<common::PickedFile>> AppUiServices::pickFile()
{
    if (!m_picker)
        co_return std::nullopt;
    const auto picker = m_picker;
    auto pick = picker->pickerFile();
    std::optional<common::PickedFile> file = co_await pick;
    co_return file;
}

QCoro::Task<std::optional<QString>> AppUiServices::pickConfigQrCode()
{
    if (!m_picker)
        co_return std::nullopt;
    const auto picker = m_picker;
    auto pick = picker->pickerConfigQRCode();
    std::optional<QString> text = co_await pick;
    co_return text;
}

QCoro::Task<std::optional<QString>> AppUiServices::saveFile(QString suggestedName, QByteArray bytes)
{
    if (!m_picker)
        co_return std::nullopt;
    const auto picker = m_picker;
    auto saving = picker->saveFile(std::move(suggestedName), std::move(bytes));
    std::optional<QString> path = co_await saving;
    co_return path;
}

} // namespace quorvel::app

#include "moc_app_ui_services.cpp"
