#include "providers_model.h"

#include "views/proxies/provider_side_load.h"

#include "actions/app_services.h"
#include "actions/proxies_action.h"
#include "actions/uiservices.h"
#include "common/app_path.h"
#include "common/extensions.h"
#include "l10n/app_localizations.h"
#include "providers/qml/provider_scope.h"
#include "providers/runtime_providers.h"
#include "providers/services.h"

#include <QPointer>

#include <stdexcept>

namespace quorvel::proxies {

namespace pp = quorvel::providers;

QList<models::ExternalProvider> providerSections(const QList<models::ExternalProvider> &providers)
{
    QList<models::ExternalProvider> out;
    for (const char *type : {"Proxy", "Rule"}) {
        for (const auto &p : providers) {
            if (p.type == QLatin1String(type))
                out.append(p);
        }
    }
    return out;
}

bool showsUpdateTime(const QDateTime &updateAt)
{
    return updateAt.isValid() && updateAt.toMSecsSinceEpoch() > 0;
}

QString providerDescription(const QString &time, qint64 count, const QString &entriesText)
{
    if (count == 0)
        return time;
    return time + QStringLiteral("  ·  ") + QString::number(count) + entriesText;
}

ProvidersModel::ProvidersModel(QObject *parent) : KeyedListModel(parent) {}

ProvidersModel::~ProvidersModel()
{
    m_flags.clear();
    m_subs.clear();
}

QHash<int, QByteArray> ProvidersModel::roleNames() const
{
    return {{NameRole, "name"}, {TypeRole, "providerType"}, {DescRole, "desc"},
            {HttpRole, "http"}, {UpdatingRole, "updating"},  {SubscriptionRole, "subscription"}};
}

QVariant ProvidersModel::roleData(const ProviderRow &row, int role) const
{
    switch (role) {
    case NameRole:
        return row.provider.name;
    case TypeRole:
        return row.provider.type;
    case DescRole:
        return row.desc;
    case HttpRole:
        return row.provider.vehicleType == QLatin1String("HTTP");
    case UpdatingRole:
        return row.updating;
    case SubscriptionRole: {
        if (!row.provider.subscriptionInfo)
            return QVariant::fromValue(nullptr);
        const auto &s = *row.provider.subscriptionInfo;
        return QVariantMap{{QStringLiteral("upload"), double(s.upload)},
                           {QStringLiteral("download"), double(s.download)},
                           {QStringLiteral("total"), double(s.total)},
                           {QStringLiteral("expire"), double(s.expire)}};
    }
    default:
        return {};
    }
}

void ProvidersModel::componentComplete()
{
    attach(pp::qml::ProviderScope::containerFor(this, nullptr));
}

void ProvidersModel::attach(state::Container *container)
{
    m_subs.clear();
    m_flags.clear();
    m_container = container;
    if (!container)
        return;
    m_subs.push_back(container->listen<QList<models::ExternalProvider>>(
        pp::providersProvider, [this](const auto &, const auto &) { rebuild(); }, false));
    rebuild();
}

void ProvidersModel::rebuild()
{
    if (!m_container)
        return;
    auto &c = *m_container;
    const auto shown = providerSections(c.read(pp::providersProvider));
    const l10n::AppLocalizations messages;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(c.read(pp::clockProvider)());
    // Each row follows its own update flag.
    m_flags.clear();
    QList<ProviderRow> rows;
    rows.reserve(shown.size());
    for (const auto &p : shown) {
        ProviderRow row;
        row.provider = p;
        if (showsUpdateTime(p.updateAt))
            row.desc = providerDescription(common::DateTimeExtension::getLastUpdateTimeDesc(p.updateAt, messages, now),
                                           p.count, messages.text(QStringLiteral("entries")));
        const auto flag = pp::isUpdatingProvider(models::ExternalProviderExt::updatingKey(p));
        row.updating = c.read(flag);
        m_flags.push_back(c.listen<bool>(
            flag, [this, key = keyOf(row)](const auto &, const bool &next) { setUpdating(key, next); }, false));
        rows.append(std::move(row));
    }
    setItems(rows);
}

void ProvidersModel::setUpdating(const QString &key, bool updating)
{
    const int row = rowOfKey(key);
    if (row < 0 || itemAt(row).updating == updating)
        return;
    ProviderRow next = itemAt(row);
    next.updating = updating;
    updateItem(next);
}

std::optional<models::ExternalProvider> ProvidersModel::find(const QString &name) const
{
    if (!m_container)
        return std::nullopt;
    for (const auto &p : m_container->read(pp::providersProvider)) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

void ProvidersModel::start(QCoro::Task<> task)
{
    ++m_running;
    emit busyChanged();
    auto run = [](QPointer<ProvidersModel> self, QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &) {
            // The flows report their own failures.
        }
        if (self) {
            --self->m_running;
            emit self->busyChanged();
        }
    }(QPointer<ProvidersModel>(this), std::move(task));
    Q_UNUSED(run);
}

void ProvidersModel::updateAll()
{
    start(updateAllTask());
}

void ProvidersModel::updateOne(const QString &name)
{
    start(updateOneTask(name));
}

void ProvidersModel::sideLoad(const QString &name)
{
    start(sideLoadTask(name));
}

namespace {
// Raises the provider's busy flag; the action lowers it on every way out.
QCoro::Task<QString> updateFlagged(state::Container &c, models::ExternalProvider provider)
{
    c.notifier(pp::isUpdatingProvider(models::ExternalProviderExt::updatingKey(provider)))->setState(true);
    auto updating = c.notifier(actions::proxiesActionProvider)->updateProvider(std::move(provider));
    co_return co_await updating;
}
} // namespace

QCoro::Task<> ProvidersModel::updateAllTask()
{
    if (!m_container)
        co_return;
    auto &c = *m_container;
    const auto alive = c.token();
    const auto providers = c.read(pp::providersProvider);
    // Every request goes out at once; the failures are listed in the order they end.
    auto messages = std::make_shared<QList<QPair<QString, QString>>>();
    std::vector<QCoro::Task<>> running;
    running.reserve(std::size_t(providers.size()));
    for (const auto &p : providers) {
        running.push_back([](state::Container &c, models::ExternalProvider p,
                             std::shared_ptr<QList<QPair<QString, QString>>> messages) -> QCoro::Task<> {
            QString message;
            try {
                auto updating = updateFlagged(c, p);
                message = co_await updating;
            } catch (const std::exception &e) {
                message = QString::fromUtf8(e.what());
            }
            if (!message.isEmpty())
                messages->append({p.name, message});
        }(c, p, messages));
    }
    for (auto &task : running)
        co_await std::move(task);
    if (alive.expired())
        co_return;
    c.notifier(actions::proxiesActionProvider)->updateGroupsDebounce();
    if (messages->isEmpty())
        co_return;
    const l10n::AppLocalizations texts;
    actions::MessageRequest request;
    request.title = texts.text(QStringLiteral("tip"));
    QStringList lines;
    for (const auto &[label, message] : *messages)
        lines.append(label + QStringLiteral(": ") + message);
    request.text = lines.join(QLatin1Char('\n'));
    auto showing = c.read(actions::uiServicesProvider)->showMessage(request);
    co_await showing;
}

QCoro::Task<> ProvidersModel::updateOneTask(QString name)
{
    if (!m_container)
        co_return;
    auto &c = *m_container;
    const auto alive = c.token();
    const auto provider = find(name);
    if (!provider || provider->vehicleType != QLatin1String("HTTP"))
        co_return;
    auto ui = c.read(actions::uiServicesProvider);
    actions::RunOptions options;
    options.silence = false;
    options.title = l10n::AppLocalizations{}.text(QStringLiteral("tip"));
    auto body = [&c, p = *provider]() -> QCoro::Task<> {
        auto updating = updateFlagged(c, p);
        const QString message = co_await updating;
        if (!message.isEmpty())
            throw std::runtime_error(message.toStdString());
    };
    auto running = ui->safeRun(body, options);
    co_await running;
    if (!alive.expired())
        c.notifier(actions::proxiesActionProvider)->updateGroupsDebounce();
}

QCoro::Task<> ProvidersModel::sideLoadTask(QString name)
{
    if (!m_container)
        co_return;
    auto &c = *m_container;
    const auto alive = c.token();
    const auto provider = find(name);
    auto ui = c.read(actions::uiServicesProvider);
    auto body = [&c, ui, provider]() -> QCoro::Task<> {
        if (!provider || !provider->path)
            co_return;
        auto picking = ui->pickFile();
        const auto file = co_await picking;
        if (!file || !file->bytes || file->bytes->isEmpty())
            co_return;
        const auto paths = c.read(actions::appPathProvider);
        auto loading = sideLoadProvider(c, *provider, *file->bytes, paths->homeDirPath(), paths->getProvidersRootPath());
        const QString error = co_await loading;
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
    };
    auto running = ui->safeRun(body);
    co_await running;
    if (!alive.expired())
        c.notifier(actions::proxiesActionProvider)->updateGroupsDebounce();
}

} // namespace quorvel::proxies

#include "moc_providers_model.cpp"
