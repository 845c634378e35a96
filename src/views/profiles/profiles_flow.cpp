#include "views/profiles/profiles_flow.h"

#include "actions/profiles_action.h"
#include "actions/uiservices.h"
#include "common/common_print.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "providers/database_lists.h"
#include "providers/qml/facade.h"
#include "views/profiles/profile_rules.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>

#include <exception>
#include <memory>
#include <vector>

namespace quorvel::profiles {

namespace pr = quorvel::providers;
namespace ac = quorvel::actions;

namespace {

std::optional<models::Profile> storedProfile(state::Container &c, const QString &id)
{
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return models::ProfilesExt::getProfile(c.read(pr::profilesProvider), value);
}

/// One URL profile's update; its failure as a row of the sync-all dialog.
QCoro::Task<std::optional<models::UpdatingMessage>> updateCollecting(state::Container &c, models::Profile profile)
{
    const QString label = models::ProfileExtension::realLabel(profile);
    std::exception_ptr failure;
    try {
        auto updating = c.notifier(ac::profilesActionProvider)->updateProfile(std::move(profile), true);
        co_await updating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return std::nullopt;
    co_return models::UpdatingMessage{label, common::errorText(failure)};
}

/// Runs a flow to its end in the background; what escapes is logged, never thrown into the event loop.
void launch(QCoro::Task<> task, const char *what)
{
    auto guard = [](QCoro::Task<> t, QString name) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            common::CommonPrint::instance().log(name + QStringLiteral(": ") + QString::fromUtf8(e.what()),
                                                models::LogLevel::warning);
        }
    }(std::move(task), QString::fromLatin1(what));
    Q_UNUSED(guard);
}

} // namespace

QCoro::Task<QList<models::UpdatingMessage>> updateProfiles(state::Container &c, QList<models::Profile> list)
{
    // Every update starts here, before the first is awaited.
    std::vector<QCoro::Task<std::optional<models::UpdatingMessage>>> running;
    for (const auto &profile : std::as_const(list)) {
        if (models::ProfileExtension::type(profile) == models::ProfileType::url)
            running.push_back(updateCollecting(c, profile));
    }
    QList<models::UpdatingMessage> failures;
    for (auto &task : running) {
        auto failure = co_await std::move(task);
        if (failure)
            failures.append(std::move(*failure));
    }
    co_return failures;
}

QCoro::Task<> syncAll(state::Container &c, QList<models::Profile> list)
{
    const auto ui = c.read(ac::uiServicesProvider);
    auto updating = updateProfiles(c, std::move(list));
    const auto failures = co_await updating;
    if (failures.isEmpty())
        co_return;
    QList<QPair<QString, QString>> rows;
    for (const auto &f : failures)
        rows.append({f.label, f.message});
    auto showing = ui->showAllUpdatingMessagesDialog(std::move(rows));
    co_await showing;
}

QCoro::Task<> updateOne(state::Container &c, models::Profile profile)
{
    if (models::ProfileExtension::type(profile) != models::ProfileType::url)
        co_return;
    const auto ui = c.read(ac::uiServicesProvider);
    auto *container = &c;
    ac::UiServices::Body body = [container, profile]() -> QCoro::Task<> {
        auto updating = container->notifier(ac::profilesActionProvider)->updateProfile(profile, true);
        co_await updating;
    };
    const ac::RunOptions options{false, l10n::AppLocalizations{}.tip()};
    auto run = ui->loadingRun(std::move(body), models::LoadingTag::profiles, options);
    co_await run;
}

QCoro::Task<bool> deleteWithQuestion(state::Container &c, qint64 id)
{
    const auto ui = c.read(ac::uiServicesProvider);
    const l10n::AppLocalizations texts;
    ac::MessageRequest request;
    request.title = texts.tip();
    request.text = texts.deleteTip(texts.profile());
    auto asking = ui->showMessage(std::move(request));
    const auto answer = co_await asking;
    if (answer != std::optional<bool>(true))
        co_return false;
    auto deleting = c.notifier(ac::profilesActionProvider)->deleteProfile(id);
    co_await deleting;
    co_return true;
}

QCoro::Task<bool> exportProfile(state::Container &c, models::Profile profile)
{
    const auto ui = c.read(ac::uiServicesProvider);
    const auto sources = c.read(ac::profileSourcesProvider);
    const QString path = sources->profilePath(profile.id);
    auto result = std::make_shared<bool>(false);
    ac::UiServices::Body body = [ui, path, profile, result]() -> QCoro::Task<> {
        QFile file(path);
        if (!file.exists()) {
            // A profile whose file went missing exports as an empty file, as opening it would.
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error(file.errorString().toStdString());
            file.close();
        }
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        QByteArray bytes = file.readAll();
        file.close();
        const QString label = models::ProfileExtension::realLabel(profile);
        auto saving = ui->saveFile(exportFileName(label, QString::number(profile.id)), std::move(bytes));
        const auto target = co_await saving;
        *result = target.has_value();
    };
    const ac::RunOptions options{true, l10n::AppLocalizations{}.tip()};
    auto run = ui->safeRun(std::move(body), options);
    co_await run;
    co_return *result;
}

QList<models::Profile> orderedBy(const QList<models::Profile> &profiles, const QList<qint64> &ids)
{
    QList<models::Profile> ordered;
    ordered.reserve(profiles.size());
    QSet<qint64> placed;
    for (const qint64 id : ids) {
        if (placed.contains(id))
            continue;
        if (auto p = models::ProfilesExt::getProfile(profiles, id)) {
            ordered.append(*p);
            placed.insert(id);
        }
    }
    for (const auto &p : profiles) {
        if (!placed.contains(p.id))
            ordered.append(p);
    }
    return ordered;
}

// ---------------------------------------------------------------------------
// The page's handle

void ProfilesFlow::syncAll()
{
    auto *c = pr::qml::installedContainer();
    if (!c || m_syncing)
        return;
    m_syncing = true;
    emit syncingChanged();
    auto task = [](QPointer<ProfilesFlow> self, state::Container *c) -> QCoro::Task<> {
        try {
            auto running = profiles::syncAll(*c, c->read(pr::profilesProvider));
            co_await running;
        } catch (const std::exception &e) {
            common::CommonPrint::instance().log(QStringLiteral("sync all: ") + QString::fromUtf8(e.what()),
                                                models::LogLevel::warning);
        }
        if (self) {
            self->m_syncing = false;
            emit self->syncingChanged();
        }
    }(QPointer<ProfilesFlow>(this), c);
    Q_UNUSED(task);
}

void ProfilesFlow::sync(const QString &id)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    if (auto profile = storedProfile(*c, id))
        launch(updateOne(*c, *profile), "sync");
}

void ProfilesFlow::remove(const QString &id)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    if (auto profile = storedProfile(*c, id)) {
        auto asking = [](state::Container *c, qint64 id) -> QCoro::Task<> {
            auto deleting = deleteWithQuestion(*c, id);
            co_await deleting;
        }(c, profile->id);
        launch(std::move(asking), "delete");
    }
}

void ProfilesFlow::copyLink(const QString &id)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    const auto profile = storedProfile(*c, id);
    if (!profile || profile->url.isEmpty())
        return;
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(profile->url);
    c->read(ac::uiServicesProvider)->showNotifier(l10n::AppLocalizations{}.copySuccess());
}

void ProfilesFlow::exportFile(const QString &id)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    if (auto profile = storedProfile(*c, id)) {
        auto exporting = [](QPointer<ProfilesFlow> self, state::Container *c, models::Profile p) -> QCoro::Task<> {
            auto running = exportProfile(*c, std::move(p));
            const bool saved = co_await running;
            if (saved && self)
                c->read(ac::uiServicesProvider)->showNotifier(l10n::AppLocalizations{}.exportSuccess());
        }(QPointer<ProfilesFlow>(this), c, *profile);
        launch(std::move(exporting), "export");
    }
}

void ProfilesFlow::reorder(const QStringList &ids)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    QList<qint64> order;
    for (const auto &id : ids) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        if (ok)
            order.append(value);
    }
    c->notifier(pr::profilesProvider)->reorder(orderedBy(c->read(pr::profilesProvider), order));
}

} // namespace quorvel::profiles

#include "moc_profiles_flow.cpp"
