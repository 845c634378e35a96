// The public IP address and its country, checked through the proxy while
// proxying and directly otherwise, and the counter through which any part of
// the client asks for a new check.
#pragma once

#include "providers/runtime_providers.h"

#include "common/request.h"

namespace quorvel::providers {

class CheckIpNum : public ValueNotifier<qint64>
{
public:
    /// Adds one; returns the value before. Every change asks for a check.
    qint64 add();
};

class NetworkDetection : public st::Notifier<models::NetworkDetectionState>
{
public:
    models::NetworkDetectionState build(st::Ref &ref) override;
    /// A check 300 ms after the last request for one (debounce tag checkIp).
    void startCheck();
    /// Cancels a running check and shows loading at once (before a start).
    void prepareForCheck();

private:
    QCoro::Task<> checkIp();
    void delayTimeoutDisplay(qint64 generation);
    void cancelTimeoutTimer();
    qint64 resetCheckSession(std::optional<common::CancelToken> token);

    std::optional<bool> m_lastIsStart;
    std::optional<common::CancelToken> m_token;
    std::optional<quint64> m_timeoutTimer;
    qint64 m_generation = 0;
    std::shared_ptr<common::TimerSource> m_timers;
};

extern const st::NotifierProvider<CheckIpNum> checkIpNumProvider;
extern const st::NotifierProvider<NetworkDetection> networkDetectionProvider;

/// The start-up seeds of the run-time and view state (the global state's initial values).
[[nodiscard]] std::vector<st::Override> buildAppStateOverrides(const models::AppState &state);

} // namespace quorvel::providers
