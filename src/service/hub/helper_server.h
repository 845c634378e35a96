#pragma once

#include "service/hub/helper_routes.h"

#include <chrono>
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
    /// I/O threads; 0 means two. They only move bytes and answer the quick
    /// routes; start and stop run on `blockingThreads` of their own.
    unsigned threads = 0;
    /// Requests are small JSON texts; larger bodies get 413 and the
    /// connection is closed.
    std::size_t bodyLimit = 64 * 1024;
    std::size_t headerLimit = 8 * 1024;
    /// Open connections at most. On Linux it is lowered further to fit the
    /// process's descriptor limit. When the limit is reached, the connection
    /// that has waited longest for a request is closed for the new one.
    std::size_t maxConnections = 256;
    /// Threads for the routes that may block (hashing, process creation,
    /// waiting for a stopped core).
    unsigned blockingThreads = 4;
    /// A whole request must arrive within this time, counted from the end of
    /// the previous reply (or the connection's start).
    std::chrono::milliseconds readTimeout{10'000};
    /// A whole reply must be taken by the caller within this time.
    std::chrono::milliseconds writeTimeout{10'000};
    /// After a refusal that closes the connection, unread request bytes are
    /// read and dropped for at most this long.
    std::chrono::milliseconds drainTimeout{2'000};
};

/// HTTP/1.1 on Boost.Beast over an IPv4 loopback listener.
class HelperServer {
public:
    /// Binds and listens at once; throws std::runtime_error with the library's
    /// description when that fails.
    HelperServer(const HelperRoutes &routes, ServerOptions options);
    ~HelperServer();
    HelperServer(const HelperServer &) = delete;
    HelperServer &operator=(const HelperServer &) = delete;

    [[nodiscard]] std::uint16_t port() const;
    /// The connection limit in force (see ServerOptions::maxConnections).
    [[nodiscard]] std::size_t connectionLimit() const;
    /// Connections open right now.
    [[nodiscard]] std::size_t openConnections() const;
    /// Starts the threads and returns.
    void start();
    /// Stops accepting and serving and joins the threads.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quorvel::service
