#include "providers/network_detection.h"

#include "providers/derived_state.h"

#include "common/common_print.h"
#include "common/debouncer.h"
#include "common/timer_source.h"

namespace quorvel::providers {

qint64 CheckIpNum::add()
{
    const auto before = state();
    setState(before + 1);
    return before;
}

models::NetworkDetectionState NetworkDetection::build(st::Ref &ref)
{
    m_timers = ref.watch(timerSourceProvider);
    ref.onDispose([this, alive = std::weak_ptr<const void>(aliveToken())] {
        if (!alive.expired())
            resetCheckSession(std::nullopt);
    });
    return models::NetworkDetectionState{};
}

void NetworkDetection::startCheck()
{
    auto debouncer = container().read(debouncerProvider);
    debouncer->call(
        models::FunctionTag::checkIp,
        [this, alive = std::weak_ptr<const void>(aliveToken())] {
            if (!alive.expired() && mounted())
                auto task = checkIp();
        },
        std::chrono::milliseconds(300));
}

void NetworkDetection::prepareForCheck()
{
    resetCheckSession(std::nullopt);
    setState(models::NetworkDetectionState{true, std::nullopt});
}

void NetworkDetection::cancelTimeoutTimer()
{
    if (m_timeoutTimer && m_timers)
        m_timers->cancel(*m_timeoutTimer);
    m_timeoutTimer.reset();
}

qint64 NetworkDetection::resetCheckSession(std::optional<common::CancelToken> token)
{
    cancelTimeoutTimer();
    ++m_generation;
    auto previous = std::exchange(m_token, std::move(token));
    if (previous)
        previous->cancel();
    return m_generation;
}

QCoro::Task<> NetworkDetection::checkIp()
{
    auto &c = container();
    if (!c.read(initProvider))
        co_return;
    const bool isStart = c.read(isStartProvider);
    const auto current = state();
    if (!isStart && m_lastIsStart == false && current.ipInfo)
        co_return; // the direct address is already known
    common::CancelToken token;
    const qint64 generation = resetCheckSession(token);
    common::CommonPrint::instance().log(QStringLiteral("checkIp start"));
    setState(models::NetworkDetectionState{true, std::nullopt});
    m_lastIsStart = isStart;
    auto lookup = c.read(ipLookupProvider);
    auto alive = std::weak_ptr<const void>(aliveToken());
    models::Result<models::IpInfo> result;
    try {
        result = co_await lookup->checkIp(token);
    } catch (const std::exception &e) {
        result = models::Result<models::IpInfo>::error(QString::fromUtf8(e.what()));
    }
    if (alive.expired())
        co_return;
    common::CommonPrint::instance().log(QStringLiteral("checkIp res: ") + result.toString());
    if (!mounted() || generation != m_generation) // a newer check or a cancellation replaced this one
        co_return;
    if (!result.data) {
        delayTimeoutDisplay(generation);
        co_return;
    }
    setState(models::NetworkDetectionState{false, result.data});
}

void NetworkDetection::delayTimeoutDisplay(qint64 generation)
{
    cancelTimeoutTimer();
    m_timeoutTimer = m_timers->startSingleShot(
        std::chrono::seconds(2), [this, generation, alive = std::weak_ptr<const void>(aliveToken())] {
            if (alive.expired())
                return;
            m_timeoutTimer.reset();
            if (!mounted() || generation != m_generation || state().ipInfo)
                return;
            setState(models::NetworkDetectionState{false, std::nullopt});
        });
}

std::vector<st::Override> buildAppStateOverrides(const models::AppState &s)
{
    std::vector<st::Override> o{
        initProvider.overrideWithValue(s.isInit),
        backBlockProvider.overrideWithValue(s.backBlock),
        currentPageLabelProvider.overrideWithValue(s.pageLabel),
        packagesProvider.overrideWithValue(s.packages),
        sortNumProvider.overrideWithValue(s.sortNum),
        viewSizeProvider.overrideWithValue(s.viewSize),
        sideWidthProvider.overrideWithValue(s.sideWidth),
        delayDataSourceProvider.overrideWithValue(s.delayMap),
        groupsProvider.overrideWithValue(s.groups),
        checkIpNumProvider.overrideWithValue(s.checkIpNum),
        systemBrightnessProvider.overrideWithValue(s.brightness),
        runTimeProvider.overrideWithValue(s.runTime),
        providersProvider.overrideWithValue(s.providers),
        localIpProvider.overrideWithValue(s.localIp),
        versionProvider.overrideWithValue(s.version),
        totalTrafficProvider.overrideWithValue(s.totalTraffic),
        realTunEnableProvider.overrideWithValue(s.realTunEnable),
        systemUiOverlayStyleStateProvider.overrideWithValue(s.systemUiOverlayStyle),
        coreStatusProvider.overrideWithValue(s.coreStatus),
    };
    if (s.logs)
        o.push_back(logsProvider.overrideWithValue(*s.logs.get()));
    if (s.requests)
        o.push_back(requestsProvider.overrideWithValue(*s.requests.get()));
    if (s.traffics)
        o.push_back(trafficsProvider.overrideWithValue(*s.traffics.get()));
    return o;
}

const st::NotifierProvider<CheckIpNum> checkIpNumProvider{"checkIpNumProvider", Lifetime::KeepAlive};
const st::NotifierProvider<NetworkDetection> networkDetectionProvider{"networkDetectionProvider",
                                                                     Lifetime::KeepAlive};

} // namespace quorvel::providers
