#include "actions/common_action.h"

#include "actions/setup_action.h"

#include "common/common_print.h"
#include "common/utils.h"
#include "l10n/app_localizations.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

namespace quorvel::actions {

namespace {

QString textAt(const Json &data, const char *key)
{
    if (!data.is_object())
        return {};
    const auto it = data.find(key);
    if (it == data.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

void CommonAction::updateRunTime()
{
    const auto startedAt = container().notifier(setupActionProvider)->runStartedAt();
    auto runTime = container().notifier(providers::runTimeProvider);
    if (!startedAt) {
        runTime->setState(std::nullopt);
        return;
    }
    runTime->setState(now() - *startedAt);
}

QCoro::Task<> CommonAction::updateTraffic()
{
    const auto alive = aliveToken();
    const bool onlyStatisticsProxy = container().read(providers::appSettingProvider).onlyStatisticsProxy;
    // Each call is held in a named task: GCC 12 destroys the temporaries of a
    // co_await expression twice.
    auto reading = core().getTraffic(onlyStatisticsProxy);
    const auto traffic = co_await reading;
    if (alive.expired())
        co_return;
    container().notifier(providers::trafficsProvider)->add(traffic);
    auto readingTotal = core().getTotalTraffic(onlyStatisticsProxy);
    const auto total = co_await readingTotal;
    if (alive.expired())
        co_return;
    container().notifier(providers::totalTrafficProvider)->setState(total);
}

void CommonAction::updateStart()
{
    const bool started = container().read(providers::isStartProvider);
    auto task = container().notifier(setupActionProvider)->updateStatus(!started);
    Q_UNUSED(task);
}

void CommonAction::updateMode()
{
    container().notifier(providers::patchClashConfigProvider)->update([](const models::PatchClashConfig &config) {
        auto next = config;
        switch (config.mode) {
        case models::Mode::rule:
            next.mode = models::Mode::global;
            break;
        case models::Mode::global:
            next.mode = models::Mode::direct;
            break;
        case models::Mode::direct:
            next.mode = models::Mode::rule;
            break;
        }
        return next;
    });
}

QCoro::Task<> CommonAction::autoCheckUpdate()
{
    const auto alive = aliveToken();
    if (!container().read(providers::appSettingProvider).autoCheckUpdate)
        co_return;
    const auto checker = container().read(updateCheckerProvider);
    std::optional<Json> data;
    try {
        auto checkForUpdateCall = checker->checkForUpdate();
        data = co_await checkForUpdateCall;
    } catch (const std::exception &e) {
        // A failed check counts as "nothing newer": it is never shown unasked.
        common::CommonPrint::instance().log(QStringLiteral("check update failed: %1").arg(QString::fromUtf8(e.what())),
                                            models::LogLevel::warning);
    }
    if (alive.expired())
        co_return;
    auto task = checkUpdateResultHandle(std::move(data));
    Q_UNUSED(task);
}

QList<MessageSpan> CommonAction::releaseMessage(const Json &data)
{
    QList<MessageSpan> spans;
    spans.append(MessageSpan{textAt(data, "tag_name") + QStringLiteral(" \n"), MessageSpan::Style::headlineSmall});
    spans.append(MessageSpan{QStringLiteral("\n"), MessageSpan::Style::bodyMedium});
    const auto body = textAt(data, "body");
    for (const auto &line : common::Utils::parseReleaseBody(body.isEmpty() ? std::nullopt : std::optional(body)))
        spans.append(MessageSpan{QStringLiteral("- ") + line + QStringLiteral(" \n"), MessageSpan::Style::bodyMedium});
    return spans;
}

QCoro::Task<> CommonAction::checkUpdateResultHandle(std::optional<Json> data, bool isUser)
{
    const auto alive = aliveToken();
    const l10n::AppLocalizations texts;
    if (!data || data->is_null()) {
        if (isUser) {
            const MessageRequest latest{texts.checkUpdate(), texts.checkUpdateError(), {}, {}, {}};
            auto showMessageCall = ui().showMessage(latest);
            co_await showMessageCall;
        }
        co_return;
    }
    MessageRequest request;
    request.title = texts.discoverNewVersion();
    request.spans = releaseMessage(*data);
    request.confirmText = texts.goDownload();
    request.cancelText = isUser ? QString() : texts.noLongerRemind();
    auto showMessageCall = ui().showMessage(std::move(request));
    const auto answer = co_await showMessageCall;
    if (alive.expired() || !answer.has_value())
        co_return;
    if (*answer) {
        const QUrl url(textAt(*data, "download_url"));
        // The address comes from outside: only a web address goes to the browser.
        const QString scheme = url.scheme().toLower();
        if (!url.isEmpty() && url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            ui().openUrl(url);
        else if (!url.isEmpty())
            common::CommonPrint::instance().log(QStringLiteral("download address refused: not a web address"),
                                                models::LogLevel::warning);
        co_return;
    }
    if (!isUser) {
        container().notifier(providers::appSettingProvider)->update([](const models::AppSettingProps &props) {
            auto next = props;
            next.autoCheckUpdate = false;
            return next;
        });
    }
}

const st::Computed<std::shared_ptr<UpdateChecker>> updateCheckerProvider{
    "updateCheckerProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<UpdateChecker>>("updateCheckerProvider")};
const st::NotifierProvider<CommonAction> commonActionProvider{"commonActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_common_action.cpp"
// The actions base header has no source file of its own.
#include "moc_action_base.cpp"
