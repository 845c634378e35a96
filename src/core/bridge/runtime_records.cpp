#include "core/bridge/runtime_records.h"

namespace quorvel::core {
using models::ReadError;

QString logText(const Log &log)
{
    return QStringLiteral("Log(logLevel: LogLevel.%1, payload: %2, dateTime: %3)")
        .arg(QString::fromUtf8(models::enumName(log.logLevel)), log.payload, log.dateTime);
}

ProxiesData readProxiesData(json object)
{
    if (!object.is_object())
        throw ReadError("proxies answer must be an object");
    ProxiesData data;
    const auto proxies = object.find("proxies");
    if (proxies == object.end() || !proxies->is_object())
        throw ReadError("\"proxies\" must be an object");
    data.proxies = std::move(*proxies);
    const auto all = object.find("all");
    if (all == object.end() || !all->is_array())
        throw ReadError("\"all\" must be a list");
    data.all.reserve(all->size());
    for (const auto &name : *all) {
        if (!name.is_string())
            throw ReadError("\"all\" must hold texts");
        data.all.push_back(QString::fromStdString(name.get<std::string>()));
    }
    return data;
}

} // namespace quorvel::core
