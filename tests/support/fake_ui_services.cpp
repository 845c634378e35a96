#include "fake_ui_services.h"

#include <stdexcept>

namespace quorvel::actions::testing {

QCoro::Task<std::optional<bool>> FakeUiServices::showMessage(MessageRequest request)
{
    messages.append(request);
    std::optional<bool> answer;
    if (!messageAnswers.empty()) {
        answer = messageAnswers.front();
        messageAnswers.pop_front();
    }
    co_return answer;
}

QCoro::Task<bool> FakeUiServices::safeRun(Body body, RunOptions options)
{
    auto run = loadingRun(std::move(body), std::nullopt, std::move(options));
    co_return co_await run;
}

QCoro::Task<bool> FakeUiServices::loadingRun(Body body, std::optional<models::LoadingTag> tag, RunOptions options)
{
    Run run{tag.has_value(), tag, options, true, {}};
    const std::size_t index = runs.size();
    runs.push_back(run);
    QString error;
    try {
        co_await body();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        if (error.isEmpty())
            error = QStringLiteral("error");
    }
    if (!error.isEmpty()) {
        runs[index].ok = false;
        runs[index].error = error;
        if (options.silence)
            notifiers.append(error);
        else
            errorDialogs.append({options.title, error});
        co_return false;
    }
    co_return true;
}

bool FakeUiServices::openUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    openedUrls.append(url);
    return true;
}

QCoro::Task<std::optional<common::PickedFile>> FakeUiServices::pickFile()
{
    if (pickerError)
        throw std::runtime_error(pickerError->toStdString());
    {
        auto copy = pickedFile; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<std::optional<QString>> FakeUiServices::pickConfigQrCode()
{
    if (pickerError)
        throw std::runtime_error(pickerError->toStdString());
    {
        auto copy = pickedQrCode; // the coroutine library moves from what it returns
        co_return copy;
    }
}

void FakeUiServices::runFrames()
{
    while (!frames.empty()) {
        auto pending = std::move(frames);
        frames.clear();
        for (auto &fn : pending)
            fn();
    }
}

} // namespace quorvel::actions::testing
