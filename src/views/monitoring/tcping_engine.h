#pragma once
// One TCPing attempt: look the host up, then open a TCP connection to each of
// its addresses (IPv4 first) until one answers, each step bounded by 5 s. It
// never fails: every failure becomes a failed attempt with its words.
#include "common/timer_source.h"
#include "views/monitoring/tcping_rules.h"

#include <qcoro/qcorotask.h>

#include <chrono>

namespace quorvel::monitoring {

inline constexpr std::chrono::milliseconds kTcpingStepLimit{5000};

[[nodiscard]] QCoro::Task<TcpingAttempt> tcpingOnce(TcpingTarget target, int sequence, common::TimerSource &timers);

} // namespace quorvel::monitoring
