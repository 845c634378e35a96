// What the actions ask of the screens, answered by the application's root:
// toasts go to the status manager's queue (drawn by the root's toast layer),
// dialogs open through the root's navigator as a CommonDialog, and the guarded
// runs turn failures into a toast or a dialog.
#pragma once

#include "actions/uiservices.h"
#include "common/picker.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

namespace quorvel::manager {
class StatusManager;
}

namespace quorvel::app {

class AppUiServices final : public QObject, public actions::UiServices
{
    Q_OBJECT
public:
    /// `picker` may be null (no file pickers: they answer none).
    AppUiServices(manager::StatusManager &status, std::shared_ptr<common::Picker> picker = {},
                  QObject *parent = nullptr);

    /// The container whose busy flags the loading runs raise (it is made
    /// with this object among its services, so it comes second).
    void setContainer(state::Container *container) { m_container = container; }

    /// The root window, once it exists. Before it (or after it is gone)
    /// toasts are dropped and dialogs answer none.
    void setRoot(QQuickWindow *root);
    [[nodiscard]] QQuickWindow *root() const { return m_root; }

    void showNotifier(const QString &text) override;
    QCoro::Task<std::optional<bool>> showMessage(actions::MessageRequest request) override;
    /// The list of failed updates, one row per label and message; true on Confirm.
    QCoro::Task<std::optional<bool>> showAllUpdatingMessagesDialog(QList<QPair<QString, QString>> messages) override;

    QCoro::Task<bool> safeRun(Body body, actions::RunOptions options = {}) override;
    QCoro::Task<bool> loadingRun(Body body, std::optional<models::LoadingTag> tag,
                                 actions::RunOptions options = {}) override;

    void afterNextFrame(std::function<void()> fn) override;
    [[nodiscard]] bool isResumed() const override;
    [[nodiscard]] models::Brightness platformBrightness() const override;
    [[nodiscard]] bool canPop() const override;
    void popUntilFirst() override;
    bool openUrl(const QUrl &url) override;
    QCoro::Task<std::optional<common::PickedFile>> pickFile() override;
    QCoro::Task<std::optional<QString>> pickConfigQrCode() override;
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QByteArray bytes) override;

    /// Whether the address may be handed to the browser: http or https with a host.
    [[nodiscard]] static bool isOpenableUrl(const QUrl &url);

private:
    /// Calls a dialog function of the root and waits for the value it closes with.
    QCoro::Task<std::optional<QVariant>> openDialog(const char *function, QVariantList arguments);

    state::Container *m_container = nullptr;
    manager::StatusManager &m_status;
    std::shared_ptr<common::Picker> m_picker;
    QPointer<QQuickWindow> m_root;
};

} // namespace quorvel::app
