#pragma once

#include "service/hub/helper_routes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvel::service {

/// Where and how the helper listens. The service uses the build settings'
/// address and port; tests pass port 0 and read the bound port back.
struct ServerOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;
    int backlog = 128;
    /// Worker threads; 0 means one per processor.
    unsigned threads = 0;
    /// Requests are small JSON texts; larger bodies get 413 and the
    /// connection is closed.
    std::size_t bodyLimit = 64 * 1024;
    std::size_t headerLimit = 8 * 1024;
};

/// HTTP/1.1 on Boost.Beast over an IPv4 loopback listener. Requests are served
/// on the worker threads; a handler may block (hashing, process creation).
class HelperServer {
public:
    /// Binds and listens at once; throws std::runtime_error with the library's
    /// description when that fails.
    HelperServer(const HelperRoutes &routes, ServerOptions options);
    ~HelperServer();
    HelperServer(const HelperServer &) = delete;
    HelperServer &operator=(const HelperServer &) = delete;

    [[nodiscard]] std::uint16_t port() const;
    /// Starts the worker threads and returns.
    void start();
    /// Stops accepting and serving and joins the worker threads.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quorvel::service
