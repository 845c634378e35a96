#pragma once
// The run-time records the bridge hands to its callers come from the data model; this
// header adds the proxies answer in the form the group build needs (a JSON object
// looked up through a hash index, since a profile may hold tens of thousands of
// proxies) and thin readers that name what they read.
#include "models/log_entry.h"
#include "models/proxy.h"
#include "models/runtime.h"
#include "models/view_state.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

namespace quorvel::core {

using json = nlohmann::ordered_json;
using models::Delay;
using models::DelayState;
using models::ExternalProvider;
using models::Group;
using models::Log;
using models::Proxy;
using models::SelectedProxyState;
using models::TrackerInfo;
using models::Traffic;

// The core's answer to "getProxies": name -> the core's object, and the names in the
// core's order.
struct ProxiesData
{
    json proxies = json::object();
    std::vector<QString> all;
};

// Readers; each throws models::ReadError on a value of the wrong shape.
[[nodiscard]] inline Delay readDelay(const json &object) { return Delay::fromJson(object); }
[[nodiscard]] inline Traffic readTraffic(const json &object) { return Traffic::fromJson(object); }
// Stamps the entry with the local time of reading.
[[nodiscard]] inline Log readLog(const json &object) { return Log::fromJson(object); }
[[nodiscard]] inline TrackerInfo readTrackerInfo(const json &object) { return TrackerInfo::fromJson(object); }
[[nodiscard]] inline ExternalProvider readExternalProvider(const json &object) { return ExternalProvider::fromJson(object); }
[[nodiscard]] ProxiesData readProxiesData(json object);
// "Log(logLevel: LogLevel.<name>, payload: <text>, dateTime: <time>)"
[[nodiscard]] QString logText(const Log &log);

} // namespace quorvel::core
