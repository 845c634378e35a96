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
    j = recordJson(Proxy::kJsonKeys, value.fields());
}

} // namespace quorvel::models
