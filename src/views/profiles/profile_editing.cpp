#include "views/profiles/profile_editing.h"

#include "actions/core_api.h"
#include "actions/profiles_action.h"
#include "actions/setup_action.h"
#include "actions/uiservices.h"
#include "common/completion.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "providers/database_lists.h"
#include "providers/qml/facade.h"
#include "providers/services.h"
#include "views/profiles/profile_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace quorvel::profiles {

namespace pr = quorvel::providers;
namespace ac = quorvel::actions;

namespace {

/// A guarded run in the background; the run itself shows any failure.
void detach(QCoro::Task<bool> task)
{
    auto running = [](QCoro::Task<bool> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            // Guarded runs report their own failures; nothing reaches here.
        }
    }(std::move(task));
    Q_UNUSED(running);
}

} // namespace

models::Profile editedProfile(const models::Profile &original, const EditFields &fields)
{
    models::Profile edited = original;
    edited.label = fields.name;
    edited.url = fields.url;
    edited.autoUpdate = fields.autoUpdate;
    edited.autoUpdateDuration = storedInterval(fields.intervalText, original.autoUpdateDuration);
    return edited;
}

QCoro::Task<bool> saveEdited(state::Container &c, models::Profile original, EditFields fields,
                             std::optional<QByteArray> pending)
{
    const auto ui = c.read(ac::uiServicesProvider);
    auto *container = &c;
    models::Profile edited = editedProfile(original, fields);
    if (!pending) {
        if (edited.url != original.url) {
            // The download of the new address starts after the view has closed.
            const auto timers = c.read(pr::timerSourceProvider);
            ac::UiServices::Body body = [container, timers, edited]() -> QCoro::Task<> {
                auto sleeping = common::sleepFor(*timers, std::chrono::milliseconds(300));
                co_await sleeping;
                auto updating = container->notifier(ac::profilesActionProvider)->updateProfile(edited);
                co_await updating;
            };
            detach(ui->safeRun(std::move(body), ac::RunOptions{}));
        } else {
            c.notifier(ac::profilesActionProvider)->putProfile(edited);
        }
        co_return true;
    }
    const l10n::AppLocalizations texts;
    if (!edited.url.isEmpty() && edited.autoUpdate) {
        ac::MessageRequest question;
        question.title = texts.tip();
        question.text = texts.profileHasUpdate();
        auto asking = ui->showMessage(std::move(question));
        if (co_await asking == std::optional<bool>(true))
            edited.autoUpdate = false;
    }
    const auto sources = c.read(ac::profileSourcesProvider);
    auto saved = std::make_shared<std::optional<models::Profile>>();
    ac::UiServices::Body body = [sources, edited, bytes = *pending, saved]() -> QCoro::Task<> {
        auto saving = sources->saveFile(edited, bytes);
        *saved = co_await saving;
    };
    // The core's rejection is shown as a dialog and the view stays open.
    auto run = ui->safeRun(std::move(body), ac::RunOptions{false, texts.tip()});
    co_await run;
    if (!*saved)
        co_return false;
    c.notifier(ac::profilesActionProvider)->putProfile(**saved);
    co_return true;
}

std::optional<QString> readProfileText(state::Container &c, qint64 id)
{
    QFile file(c.read(ac::profileSourcesProvider)->profilePath(id));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

std::optional<models::FileInfo> profileFileInfo(state::Container &c, qint64 id)
{
    const QString path = c.read(ac::profileSourcesProvider)->profilePath(id);
    if (!QFileInfo::exists(path)) {
        // Opening a profile's file makes an empty one when it is missing.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
    }
    const QFileInfo info(path);
    return models::FileInfo{info.size(), info.lastModified()};
}

QCoro::Task<QString> checkEditedText(state::Container &c, QString text)
{
    const auto ui = c.read(ac::uiServicesProvider);
    const auto core = c.read(ac::coreControllerProvider);
    auto verdict = std::make_shared<QString>();
    ac::UiServices::Body body = [core, text, verdict]() -> QCoro::Task<> {
        auto checking = core->validateConfigWithData(text);
        *verdict = co_await checking;
    };
    const l10n::AppLocalizations texts;
    auto run = ui->safeRun(std::move(body), ac::RunOptions{false, texts.tip()});
    co_await run;
    if (!verdict->isEmpty()) {
        ac::MessageRequest message;
        message.title = texts.tip();
        message.text = *verdict;
        auto showing = ui->showMessage(std::move(message));
        co_await showing;
    }
    co_return *verdict;
}

// ---------------------------------------------------------------------------
// The edit view's state

ProfileEditor::ProfileEditor(QObject *parent) : QObject(parent) {}

ProfileEditor::~ProfileEditor()
{
    // Whatever was saved, the current profile is applied again once the view is gone.
    if (auto *c = pr::qml::installedContainer())
        c->notifier(ac::setupActionProvider)->autoApplyProfile();
}

void ProfileEditor::setProfileId(const QString &id)
{
    auto *c = pr::qml::installedContainer();
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!c || !ok)
        return;
    m_profile = models::ProfilesExt::getProfile(c->read(pr::profilesProvider), value);
    if (!m_profile) {
        emit loaded();
        return;
    }
    m_name = m_profile->label;
    m_url = m_profile->url;
    m_autoUpdate = m_profile->autoUpdate;
    m_intervalText = intervalText(m_profile->autoUpdateDuration);
    m_fileInfo = profileFileInfo(*c, m_profile->id);
    emit loaded();
    emit fieldsChanged();
    emit fileChanged();
}

QString ProfileEditor::title() const
{
    return m_profile ? models::ProfileExtension::realLabel(*m_profile) : QString();
}

QString ProfileEditor::fileDesc() const
{
    return m_fileInfo ? fileDescription(*m_fileInfo, l10n::AppLocalizations{}) : QString();
}

void ProfileEditor::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ProfileEditor::setPending(const QByteArray &bytes)
{
    m_pending = bytes;
    if (m_fileInfo)
        m_fileInfo = models::FileInfo{bytes.size(), QDateTime::currentDateTime()};
    emit fileChanged();
}

void ProfileEditor::save()
{
    auto *c = pr::qml::installedContainer();
    if (!c || !m_profile || m_busy)
        return;
    setBusy(true);
    auto task = [](QPointer<ProfileEditor> self, state::Container *c, models::Profile original, EditFields fields,
                   std::optional<QByteArray> pending) -> QCoro::Task<> {
        bool done = false;
        try {
            auto saving = saveEdited(*c, std::move(original), std::move(fields), std::move(pending));
            done = co_await saving;
        } catch (...) {
            done = false;
        }
        if (!self)
            co_return;
        self->setBusy(false);
        if (done)
            emit self->closeRequested();
    }(QPointer<ProfileEditor>(this), c, *m_profile, EditFields{m_name, m_url, m_autoUpdate, m_intervalText},
      m_pending);
    Q_UNUSED(task);
}

QString ProfileEditor::editorText()
{
    auto *c = pr::qml::installedContainer();
    if (!m_cachedText && c && m_profile)
        m_cachedText = readProfileText(*c, m_profile->id).value_or(QString());
    return m_cachedText.value_or(QString());
}

void ProfileEditor::checkEdit(const QString &text)
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    auto task = [](QPointer<ProfileEditor> self, state::Container *c, QString text) -> QCoro::Task<> {
        QString verdict;
        try {
            auto checking = checkEditedText(*c, text);
            verdict = co_await checking;
        } catch (...) {
            verdict.clear(); // the guarded check has shown its failure
        }
        if (self)
            emit self->editChecked(text, verdict.isEmpty());
    }(QPointer<ProfileEditor>(this), c, text);
    Q_UNUSED(task);
}

void ProfileEditor::takeEditedText(const QString &text)
{
    m_cachedText = text;
    setPending(text.toUtf8());
}

void ProfileEditor::upload()
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    auto task = [](QPointer<ProfileEditor> self, state::Container *c) -> QCoro::Task<> {
        const auto ui = c->read(ac::uiServicesProvider);
        auto picked = std::make_shared<std::optional<common::PickedFile>>();
        ac::UiServices::Body body = [ui, picked]() -> QCoro::Task<> {
            auto picking = ui->pickFile();
            *picked = co_await picking;
        };
        auto run = ui->safeRun(std::move(body), ac::RunOptions{});
        co_await run;
        if (self && *picked && (*picked)->bytes)
            self->setPending(*(*picked)->bytes);
    }(QPointer<ProfileEditor>(this), c);
    Q_UNUSED(task);
}

void ProfileEditor::leaveWithQuestion()
{
    auto *c = pr::qml::installedContainer();
    if (!c)
        return;
    auto task = [](QPointer<ProfileEditor> self, state::Container *c) -> QCoro::Task<> {
        const auto ui = c->read(ac::uiServicesProvider);
        const l10n::AppLocalizations texts;
        ac::MessageRequest question;
        question.title = texts.tip();
        question.text = texts.fileIsUpdate();
        auto asking = ui->showMessage(std::move(question));
        const bool keep = co_await asking == std::optional<bool>(true);
        if (!self)
            co_return;
        if (keep)
            self->save();
        else
            emit self->closeRequested();
    }(QPointer<ProfileEditor>(this), c);
    Q_UNUSED(task);
}

// ---------------------------------------------------------------------------
// The preview

void ProfilePreview::setProfileId(const QString &id)
{
    if (id == m_profileId)
        return;
    m_profileId = id;
    m_text.reset();
    auto *c = pr::qml::installedContainer();
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    const auto profile = c && ok ? models::ProfilesExt::getProfile(c->read(pr::profilesProvider), value)
                                 : std::nullopt;
    m_title = profile ? models::ProfileExtension::realLabel(*profile) : id;
    emit profileIdChanged();
    emit textChanged();
    if (!c || !ok)
        return;
    // The build runs after the first frame; a failure has shown its toast and gives an empty text.
    c->read(ac::uiServicesProvider)->afterNextFrame([self = QPointer<ProfilePreview>(this), c, value] {
        auto task = [](QPointer<ProfilePreview> self, state::Container *c, qint64 id) -> QCoro::Task<> {
            QString text;
            try {
                auto building = c->notifier(ac::setupActionProvider)->getProfileWithId(id);
                text = co_await building;
            } catch (...) {
                text.clear();
            }
            if (!self || self->m_profileId != QString::number(id))
                co_return;
            self->m_text = text;
            emit self->textChanged();
        }(self, c, value);
        Q_UNUSED(task);
    });
}

} // namespace quorvel::profiles

#include "moc_profile_editing.cpp"
