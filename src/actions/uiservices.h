// (Named without the "ui_" prefix, which the build takes for a generated form header.)
// What the actions ask of the screens: toasts, message dialogs, the guarded
// runs that turn a failure into a toast or a dialog, the busy flags around
// them, the next frame, the navigator, the browser and the file pickers. The
// application implements it; tests install a recording fake.
#pragma once

#include "providers/services.h"

#include "common/picker.h"
#include "enum/enums.h"
#include "models/view_state.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::actions {

namespace st = quorvel::state;

/// A piece of a rich message text and the text style it is shown in.
struct MessageSpan {
    /// `link`: an address, underlined in the primary colour.
    enum class Style { bodyMedium, headlineSmall, link };
    QString text;
    Style style = Style::bodyMedium;
    bool operator==(const MessageSpan &) const = default;
};

/// A message dialog. `spans`, when not empty, replaces `text`. Empty button
/// texts mean the dialog's standard ones.
struct MessageRequest {
    QString title;
    QString text;
    QList<MessageSpan> spans;
    QString confirmText;
    QString cancelText;
    /// A notice to acknowledge has only the confirm button.
    bool cancelable = true;
    bool operator==(const MessageRequest &) const = default;
};

/// How a guarded run reports a failure: silent runs show a toast, the others
/// a message dialog under `title`.
struct RunOptions {
    bool silence = true;
    QString title;
};

class UiServices
{
public:
    using Body = std::function<QCoro::Task<>()>;

    virtual ~UiServices() = default;

    /// A toast with the text.
    virtual void showNotifier(const QString &text) = 0;
    /// A message dialog: true confirmed, false cancelled, none dismissed.
    virtual QCoro::Task<std::optional<bool>> showMessage(MessageRequest request) = 0;

    /// Runs `body`; a failure is logged at warning level and shown (toast or
    /// dialog, see RunOptions) instead of being passed on. True when it succeeded.
    virtual QCoro::Task<bool> safeRun(Body body, RunOptions options = {}) = 0;
    /// The same with the busy flag of `tag` raised while it runs (none: no flag).
    virtual QCoro::Task<bool> loadingRun(Body body, std::optional<models::LoadingTag> tag,
                                         RunOptions options = {}) = 0;

    /// Runs `fn` after the next frame (at once when there is no window).
    virtual void afterNextFrame(std::function<void()> fn) = 0;
    /// Whether the application's window is in the foreground.
    [[nodiscard]] virtual bool isResumed() const = 0;
    /// The platform's present brightness.
    [[nodiscard]] virtual models::Brightness platformBrightness() const = 0;

    /// Whether the root navigator can go back, and going back to its first route.
    [[nodiscard]] virtual bool canPop() const = 0;
    virtual void popUntilFirst() = 0;

    /// Opens an address in the default browser; only http and https are opened.
    virtual bool openUrl(const QUrl &url) = 0;

    /// A file chosen by the user with its bytes; none when nothing was picked.
    virtual QCoro::Task<std::optional<common::PickedFile>> pickFile() = 0;
    /// The text of a QR code in an image chosen by the user.
    virtual QCoro::Task<std::optional<QString>> pickConfigQrCode() = 0;

    /// The failed updates of one sync-all run in one dialog, a row per label
    /// and message. Without a list dialog of its own it is one message.
    virtual QCoro::Task<std::optional<bool>> showAllUpdatingMessagesDialog(QList<QPair<QString, QString>> messages)
    {
        MessageRequest request;
        for (const auto &[label, message] : std::as_const(messages))
            request.text += (request.text.isEmpty() ? QString() : QStringLiteral("\n")) + label + QStringLiteral(": ") + message;
        auto showing = showMessage(std::move(request));
        co_return co_await showing;
    }
    /// Writes `bytes` to a file the user chooses; the path, or none when
    /// cancelled (or when there is no file dialog).
    virtual QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QByteArray bytes)
    {
        Q_UNUSED(suggestedName)
        Q_UNUSED(bytes)
        co_return std::nullopt;
    }
};

/// Runs `body` guarded and gives its value, none when it failed.
template <typename T>
QCoro::Task<std::optional<T>> safeRunValue(UiServices &ui, std::function<QCoro::Task<T>()> body,
                                           RunOptions options = {})
{
    auto result = std::make_shared<std::optional<T>>();
    UiServices::Body wrapped = [result, body]() -> QCoro::Task<> { *result = co_await body(); };
    auto run = ui.safeRun(std::move(wrapped), std::move(options)); // made first: GCC 12 and coroutine arguments
    co_await run;
    co_return std::move(*result);
}

/// The same under a busy flag.
template <typename T>
QCoro::Task<std::optional<T>> loadingRunValue(UiServices &ui, std::function<QCoro::Task<T>()> body,
                                              std::optional<models::LoadingTag> tag, RunOptions options = {})
{
    auto result = std::make_shared<std::optional<T>>();
    UiServices::Body wrapped = [result, body]() -> QCoro::Task<> { *result = co_await body(); };
    auto run = ui.loadingRun(std::move(wrapped), tag, std::move(options));
    co_await run;
    co_return std::move(*result);
}

extern const st::Computed<std::shared_ptr<UiServices>> uiServicesProvider;

} // namespace quorvel::actions
