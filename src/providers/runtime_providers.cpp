#include "providers/runtime_providers.h"

#include "common/redact.h"

#include "common/app_path.h"
#include "common/file_ext.h"
#include "common/picker.h"
#include "common/timer_source.h"
#include "common/worker_task.h"

#include <QDate>
#include <qcoro/qcorofuture.h>

namespace quorvel::providers {

void Providers::setProvider(const std::optional<models::ExternalProvider> &provider)
{
    if (!provider || !mounted())
        return;
    auto list = state();
    for (auto &p : list) {
        if (p.name == provider->name) {
            p = *provider;
            setState(std::move(list));
            return;
        }
    }
}

QCoro::Task<> Providers::syncProviders()
{
    auto core = container().read(coreQueriesProvider);
    auto alive = aliveToken();
    auto list = co_await core->getExternalProviders();
    if (!alive.expired())
        setState(std::move(list));
}

void DelayDataSource::setDelay(const models::Delay &delay)
{
    if (!mounted())
        return;
    const auto current = state();
    if (const auto *inner = current.find(delay.url)) {
        if (const auto *stored = inner->find(delay.name); stored && *stored == delay.value)
            return;
    }
    models::DelayMap copy = current; // detaches below: a new map object
    auto inner = copy.value(delay.url).value_or(models::OrderedMap<QString, std::optional<qint64>>{});
    inner.insert(delay.name, delay.value);
    copy.insert(delay.url, inner);
    setState(std::move(copy));
}

bool sameDelayMap(const models::DelayMap &a, const models::DelayMap &b)
{
    return a.entries().isSharedWith(b.entries());
}

qint64 SortNum::add()
{
    const auto before = state();
    setState(before + 1);
    return before;
}

bool Loading::build(st::Ref &ref)
{
    m_timers = ref.watch(timerSourceProvider);
    m_clock = ref.watch(clockProvider);
    ref.onDispose([this, timers = m_timers, alive = std::weak_ptr<const void>(aliveToken())] {
        if (!alive.expired() && m_stopTimer)
            timers->cancel(*std::exchange(m_stopTimer, std::nullopt));
    });
    return false;
}

void Loading::start()
{
    if (!mounted())
        return;
    if (m_stopTimer)
        m_timers->cancel(*std::exchange(m_stopTimer, std::nullopt));
    m_startTime = m_clock();
    setState(true);
}

void Loading::stop()
{
    if (!mounted())
        return;
    if (m_startTime) {
        const qint64 elapsed = m_clock() - *m_startTime;
        if (elapsed < 1000) {
            const qint64 seen = *m_startTime;
            m_stopTimer = m_timers->startSingleShot(
                std::chrono::milliseconds(1000 - elapsed), [this, seen, alive = std::weak_ptr<const void>(aliveToken())] {
                    if (alive.expired())
                        return;
                    m_stopTimer.reset();
                    if (m_startTime == seen)
                        setState(false);
                });
            return;
        }
    }
    setState(false);
}

QCoro::Task<bool> Logs::exportLogs(common::Picker &picker, common::AppPath &paths)
{
    const QList<models::Log> items = state().list();
    const QString temp = paths.tempFilePath();
    // Encoding a long list is slow: it runs on a copy in a worker.
    auto encoding = common::runInWorker([items, temp] {
        QStringList lines;
        lines.reserve(items.size());
        // Payloads quote subscription and panel addresses with their tokens; a log
        // file gets passed around, so every address is cut to scheme, host and port.
        for (auto item : items) {
            item.payload = common::redactAddressesIn(item.payload);
            lines.append(item.toString());
        }
        common::FileExt::safeWriteAsBytes(temp, lines.join(QLatin1Char('\n')).toUtf8());
    });
    try {
        co_await encoding;
    } catch (...) {
        common::FileExt::safeDelete(temp);
        throw;
    }
    const QString name = QStringLiteral("Quorvel_%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const std::optional<QString> target = co_await picker.saveFileWithPath(name, temp);
    co_return target.has_value();
}

const st::NotifierProvider<Logs> logsProvider{"logsProvider", Lifetime::KeepAlive};
const st::NotifierProvider<Requests> requestsProvider{"requestsProvider", Lifetime::KeepAlive};
const st::NotifierProvider<Traffics> trafficsProvider{"trafficsProvider", Lifetime::KeepAlive};
const st::NotifierProvider<TotalTraffic> totalTrafficProvider{"totalTrafficProvider", Lifetime::KeepAlive};
const st::NotifierProvider<Groups> groupsProvider{"groupsProvider", Lifetime::KeepAlive};
const st::NotifierProvider<Providers> providersProvider{"providersProvider", Lifetime::KeepAlive};
const st::NotifierProvider<Packages> packagesProvider{"packagesProvider", Lifetime::KeepAlive};
const st::NotifierProvider<DelayDataSource> delayDataSourceProvider{"delayDataSourceProvider",
                                                                   Lifetime::KeepAlive, sameDelayMap};
const st::NotifierProvider<SortNum> sortNumProvider{"sortNumProvider", Lifetime::KeepAlive};
const st::NotifierProvider<CoreStatusNotifier> coreStatusProvider{"coreStatusProvider", Lifetime::KeepAlive};
const st::NotifierProvider<RunTime> runTimeProvider{"runTimeProvider", Lifetime::KeepAlive};
const st::NotifierProvider<Init> initProvider{"initProvider", Lifetime::KeepAlive};
const st::NotifierProvider<Version> versionProvider{"versionProvider", Lifetime::KeepAlive};
const st::NotifierProvider<SystemBrightness> systemBrightnessProvider{"systemBrightnessProvider",
                                                                     Lifetime::KeepAlive};
const st::NotifierProvider<LocalIp> localIpProvider{"localIpProvider", Lifetime::KeepAlive};
const st::NotifierProvider<RealTunEnable> realTunEnableProvider{"realTunEnableProvider", Lifetime::KeepAlive};
const st::NotifierProvider<BatteryOptimizationDisable> batteryOptimizationDisableProvider{
    "batteryOptimizationDisableProvider", Lifetime::KeepAlive};
const st::NotifierFamily<Loading, models::LoadingTag> loadingProvider{"loadingProvider", Lifetime::KeepAlive};
const st::NotifierFamily<IsUpdating, QString> isUpdatingProvider{"isUpdatingProvider", Lifetime::AutoDispose};

} // namespace quorvel::providers
