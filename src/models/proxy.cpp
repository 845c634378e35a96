#include "models/proxy.h"

namespace quorvel::models {

Proxy Proxy::fromJson(const Json &object)
{
    Proxy proxy;
    proxy.name = json::requireString(object, "name");
    proxy.type = json::requireString(object, "type");
    proxy.now = json::readOptString(object, "now");
    return proxy;
}

void to_json(Json &j, const Proxy &value)
{
    j = recordJson(value);
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Proxy)

} // namespace quorvel::models
