// A recording UiServices for tests: toasts, dialogs and guarded runs are
// written down; dialog answers, picks and the window's state are set by the
// test; next-frame work waits until the test runs it.
#pragma once

#include "actions/uiservices.h"

#include <deque>
#include <vector>

namespace quorvel::actions::testing {

class FakeUiServices : public UiServices
{
public:
    struct Run {
        bool loading = false;
        std::optional<models::LoadingTag> tag;
        RunOptions options;
        bool ok = true;
        QString error;
    };

    void showNotifier(const QString &text) override { notifiers.append(text); }
    QCoro::Task<std::optional<bool>> showMessage(MessageRequest request) override;
    QCoro::Task<bool> safeRun(Body body, RunOptions options = {}) override;
    QCoro::Task<bool> loadingRun(Body body, std::optional<models::LoadingTag> tag, RunOptions options = {}) override;
    void afterNextFrame(std::function<void()> fn) override { frames.push_back(std::move(fn)); }
    [[nodiscard]] bool isResumed() const override { return resumed; }
    [[nodiscard]] models::Brightness platformBrightness() const override { return brightness; }
    [[nodiscard]] bool canPop() const override { return poppable; }
    void popUntilFirst() override { ++pops; }
    bool openUrl(const QUrl &url) override;
    QCoro::Task<std::optional<common::PickedFile>> pickFile() override;
    QCoro::Task<std::optional<QString>> pickConfigQrCode() override;

    /// Runs the work waiting for the next frame (and what it queues meanwhile).
    void runFrames();

    QStringList notifiers;
    QList<MessageRequest> messages;
    /// Answers of the next dialogs; none (dismissed) when empty.
    std::deque<std::optional<bool>> messageAnswers;
    std::vector<Run> runs;
    /// Failures shown as dialogs (not silent runs): title and text.
    QList<QPair<QString, QString>> errorDialogs;
    std::vector<std::function<void()>> frames;
    bool resumed = true;
    models::Brightness brightness = models::Brightness::light;
    bool poppable = false;
    int pops = 0;
    QList<QUrl> openedUrls;
    std::optional<common::PickedFile> pickedFile;
    std::optional<QString> pickedQrCode;
    /// When set, the pickers fail with this text.
    std::optional<QString> pickerError;
};

} // namespace quorvel::actions::testing
