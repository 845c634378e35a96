#include "platform/system_proxy.h"

namespace quorvel::platform {

std::unique_ptr<ProxyPlatform> makePlatformProxy()
{
    return std::make_unique<GnomeProxyPlatform>();
}

} // namespace quorvel::platform
