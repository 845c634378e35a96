#include "tools_effects.h"

#include "tool_digest.h"
#include "tools_rules.h"

#include "actions/common_action.h"
#include "actions/core_api.h"
#include "actions/store_action.h"
#include "actions/uiservices.h"
#include "common/common_print.h"
#include "l10n/app_localizations.h"
#include "models/display_texts.h"
#include "models/log_entry.h"
#include "platform/elevated_start.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/state/container.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <quorvel/build_settings.h>

#include <filesystem>

namespace quorvel::tools {

namespace {

std::optional<ToolsDeps> &depsSlot()
{
    static std::optional<ToolsDeps> deps;
    return deps;
}

state::Container *container()
{
    state::Container *c = providers::qml::installedContainer();
    if (!c) {
        common::CommonPrint::instance().log(QStringLiteral("tools: no state container installed"),
                                            models::LogLevel::warning);
    }
    return c;
}

template <typename Task>
void detach(Task task)
{
    Q_UNUSED(task);
}

} // namespace

void installToolsDeps(std::optional<ToolsDeps> deps)
{
    depsSlot() = std::move(deps);
}

const std::optional<ToolsDeps> &installedToolsDeps()
{
    return depsSlot();
}

QString ToolsEffects::websiteUrl()
{
    const auto &deps = depsSlot();
    return deps ? deps->websiteUrl : QString();
}

bool ToolsEffects::preRelease()
{
    const auto &deps = depsSlot();
    return deps && deps->preRelease && deps->crashCore;
}

QString ToolsEffects::version()
{
    return QCoreApplication::applicationVersion();
}

void ToolsEffects::toast(const QString &text)
{
    if (state::Container *c = container()) {
        c->read(actions::uiServicesProvider)->showNotifier(text);
    }
}

void ToolsEffects::enableDeveloperMode()
{
    state::Container *c = container();
    if (!c) {
        return;
    }
    c->notifier(providers::appSettingProvider)->update([](const models::AppSettingProps &props) {
        models::AppSettingProps next = props;
        next.developerMode = true;
        return next;
    });
    toast(l10n::AppLocalizations().text(QStringLiteral("developerModeEnableTip")));
}

void ToolsEffects::logsTest()
{
    state::Container *c = container();
    if (!c) {
        return;
    }
    const auto logs = c->notifier(providers::logsProvider);
    for (int i = 0; i < 1000; ++i) {
        models::Log entry;
        entry.logLevel = models::LogLevel::info;
        entry.payload = logsTestPrefix(i) + models::Utils::generateRandomString();
        entry.dateTime = models::logTimeText(QDateTime::currentDateTime());
        logs->add(entry);
    }
}

void ToolsEffects::checkUpdate()
{
    state::Container *c = container();
    if (!c) {
        return;
    }
    const auto ui = c->read(actions::uiServicesProvider);
    const auto checker = c->read(actions::updateCheckerProvider);
    const auto commonAction = c->notifier(actions::commonActionProvider);
    const QString title = l10n::AppLocalizations().text(QStringLiteral("checkUpdate"));
    detach(ui->safeRun(
        [checker, commonAction]() -> QCoro::Task<> {
            std::optional<actions::Json> data;
            try {
                auto call = checker->checkForUpdate();
                data = co_await call;
            } catch (const std::exception &e) {
                // A failed check reads as "nothing newer"; the failure only goes to the log.
                common::CommonPrint::instance().log(
                    QStringLiteral("check update failed: %1").arg(QString::fromUtf8(e.what())), models::LogLevel::warning);
            }
            co_await commonAction->checkUpdateResultHandle(std::move(data), true);
        },
        actions::RunOptions{false, title}));
}

void ToolsEffects::crashCore()
{
    const auto &deps = depsSlot();
    if (deps && deps->crashCore) {
        deps->crashCore();
    }
}

void ToolsEffects::clearData()
{
    if (state::Container *c = container()) {
        detach(c->notifier(actions::storeActionProvider)->handleClear());
    }
}

void ToolsEffects::pruneCache()
{
    if (state::Container *c = container()) {
        detach(c->notifier(actions::storeActionProvider)->shakingStore());
    }
}

bool ToolsEffects::startLoopbackTool()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("EnableLoopback.exe"));
    const ToolStart outcome = startCheckedTool(
        std::filesystem::path(path.toStdU16String()), build::kLoopbackToolSha256,
        [](const std::filesystem::path &checked) {
            return platform::startElevated(QString::fromStdU16String(checked.u16string()), QString());
        });
    if (outcome.check != ToolCheck::passed) {
        QString text = QStringLiteral("loopback tool %1 not started: %2")
                           .arg(path, QString::fromUtf8(toolCheckText(outcome.check)));
        if (!outcome.digest.empty()) {
            text += QStringLiteral(" (its SHA-256 is %1)").arg(QString::fromStdString(outcome.digest));
        }
        common::CommonPrint::instance().log(text, models::LogLevel::warning);
    }
    return outcome.started;
}

} // namespace quorvel::tools

#include "moc_tools_effects.cpp"
