#pragma once
// The delay tests every caller uses: one proxy entry (a nested group resolves
// to the proxy it finally uses, under the test URL of the group that chose it)
// and many entries at once, awaited in slices of 100, after which the sort
// counter rises so a sort by delay can follow.
#include "models/proxy.h"
#include "models/runtime.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::state {
class Container;
}

namespace quorvel::actions {

/// Completes when the result is stored; an entry that resolves to no proxy is left alone.
QCoro::Task<> proxyDelayTest(state::Container &c, models::Proxy proxy, std::optional<QString> testUrl);
/// Starts every test at once and awaits them in list order; the sort counter rises
/// only when none failed (the first error is raised once all have ended).
QCoro::Task<> delayTest(state::Container &c, QList<models::Proxy> proxies, std::optional<QString> testUrl);

} // namespace quorvel::actions
