#include "service/hub/helper_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace quorvel::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

class Session;

/// The open connections. Those that wait for a request or drain one are
/// listed too, the longest waiting first: they are the ones given up when
/// the connection limit is reached.
struct Registry {
    std::mutex mutex;
    std::size_t open = 0;
    std::list<std::weak_ptr<Session>> waiting;
};

/// What every connection of one server shares; owned by the server.
struct Shared {
    const HelperRoutes &routes;
    const ServerOptions &options;
    Registry &registry;
    asio::thread_pool &blocking;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Shared &shared) : stream_(std::move(socket)), shared_(shared)
    {
        std::lock_guard lock(shared_.registry.mutex);
        ++shared_.registry.open;
    }

    ~Session()
    {
        std::lock_guard lock(shared_.registry.mutex);
        if (place_)
            shared_.registry.waiting.erase(*place_);
        --shared_.registry.open;
    }

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    void run()
    {
        asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::read, shared_from_this()));
    }

    /// Takes the longest waiting connection off the list and closes it on its
    /// own strand, unless it has started on a request by then. False when no
    /// connection waits.
    static bool evictOldest(Registry &registry)
    {
        std::shared_ptr<Session> victim;
        {
            std::lock_guard lock(registry.mutex);
            // An entry that no longer locks belongs to a connection being
            // destroyed; its destructor removes it.
            for (auto it = registry.waiting.begin(); it != registry.waiting.end() && !victim; ++it) {
                if (auto session = it->lock()) {
                    registry.waiting.erase(it);
                    session->place_.reset();
                    victim = std::move(session);
                    break;
                }
            }
        }
        if (!victim)
            return false;
        auto executor = victim->stream_.get_executor();
        asio::post(executor, [self = std::move(victim)] {
            if (self->evictable_)
                self->stream_.close();
        });
        return true;
    }

private:
    /// Called on the strand whenever the connection starts or stops waiting
    /// on its caller.
    void setEvictable(bool evictable)
    {
        evictable_ = evictable;
        auto &registry = shared_.registry;
        std::lock_guard lock(registry.mutex);
        if (evictable && !place_)
            place_ = registry.waiting.insert(registry.waiting.end(), weak_from_this());
        else if (!evictable && place_) {
            registry.waiting.erase(*place_);
            place_.reset();
        }
    }

    void read()
    {
        setEvictable(true);
        parser_.emplace();
        parser_->body_limit(shared_.options.bodyLimit);
        parser_->header_limit(static_cast<std::uint32_t>(shared_.options.headerLimit));
        // Idle and slow callers alike must not keep a connection for ever.
        stream_.expires_after(shared_.options.readTimeout);
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::onRead, shared_from_this()));
    }

    void onRead(beast::error_code ec, std::size_t)
    {
        setEvictable(false);
        if (ec == http::error::end_of_stream) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        if (ec) {
            if (ec.category() != beast::error_code(http::error::end_of_stream).category()
                || ec == http::error::partial_message)
                return; // the connection itself failed or timed out: nobody to answer
            HttpRequest bare;
            bare.keep_alive(false);
            if (ec == http::error::body_limit)
                respond(makeResponse(bare, 413, "Request body is too large", kTextUtf8), true);
            else if (ec == http::error::header_limit)
                respond(makeResponse(bare, 431, "Request header is too large", kTextUtf8), true);
            else
                respond(makeResponse(bare, 400, "Malformed request", kTextUtf8), true);
            return;
        }
        auto request = parser_->release();
        if (!shared_.routes.mayBlock(request)) {
            answer(request, shared_.routes(request));
            return;
        }
        // Hashing and starting a core take a while; the I/O threads stay free
        // for every other connection meanwhile.
        asio::post(shared_.blocking, [self = shared_from_this(), request = std::move(request)]() mutable {
            auto response = self->shared_.routes(request);
            auto executor = self->stream_.get_executor();
            asio::post(executor, [self = std::move(self), request = std::move(request),
                                  response = std::move(response)]() mutable {
                self->answer(request, std::move(response));
            });
        });
    }

    void answer(const HttpRequest &request, HttpResponse response)
    {
        if (request.method() == http::verb::head)
            response.body().clear(); // Content-Length still tells the size
        respond(std::move(response), !request.keep_alive());
    }

    void respond(HttpResponse response, bool close)
    {
        if (close)
            response.keep_alive(false);
        response_ = std::move(response);
        stream_.expires_after(shared_.options.writeTimeout);
        http::async_write(stream_, response_, [self = shared_from_this(), close](beast::error_code ec, std::size_t) {
            self->onWrite(ec, close);
        });
    }

    void onWrite(beast::error_code ec, bool close)
    {
        if (ec)
            return;
        if (close) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            // Closing with unread request bytes would reset the connection and
            // could destroy the reply before the caller reads it; read and drop
            // what is left (up to a bound in size and time) until the caller
            // closes its side.
            setEvictable(true);
            stream_.expires_after(shared_.options.drainTimeout);
            drain();
            return;
        }
        read();
    }

    void drain()
    {
        static constexpr std::size_t kDrainLimit = 1024 * 1024;
        stream_.async_read_some(asio::buffer(discard_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            self->drained_ += n;
            if (!ec && self->drained_ < kDrainLimit)
                self->drain();
        });
    }

    beast::tcp_stream stream_;
    Shared &shared_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpResponse response_;
    std::array<char, 4096> discard_{};
    std::size_t drained_ = 0;
    bool evictable_ = false;                                     // strand only
    std::optional<std::list<std::weak_ptr<Session>>::iterator> place_; // under the registry's lock
};

/// The connection limit that leaves descriptors for everything else.
std::size_t limitConnections(std::size_t wanted)
{
#ifndef _WIN32
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // Kept back for the listener, the event loop, the standard streams
        // and what starting a core opens (the program, its copy, two pipes).
        constexpr rlim_t kReserve = 32;
        const rlim_t room = limit.rlim_cur > 2 * kReserve ? limit.rlim_cur - kReserve : limit.rlim_cur / 2;
        wanted = std::min<std::size_t>(wanted, static_cast<std::size_t>(room));
    }
#endif
    return std::max<std::size_t>(wanted, 1);
}

bool outOfResources(const beast::error_code &ec)
{
    return ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space || ec == asio::error::no_memory
#ifndef _WIN32
        || ec == beast::error_code(ENFILE, asio::error::get_system_category())
#endif
        ;
}

} // namespace

struct HelperServer::Impl {
    Impl(const HelperRoutes &r, ServerOptions o)
        : options(std::move(o)),
          limit(limitConnections(options.maxConnections)),
          acceptor(io),
          retry(io),
          blocking(std::max(1u, options.blockingThreads)),
          shared{r, options, registry, blocking}
    {
    }

    void accept()
    {
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted)
                return;
            if (ec) {
                // The failed connection stays queued, so trying again at once
                // would fail again at once: wait, longer each time in a row.
                if (outOfResources(ec))
                    Session::evictOldest(registry);
                backoff = std::clamp(backoff * 2, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
                retry.expires_after(backoff);
                retry.async_wait([this](beast::error_code waitError) {
                    if (waitError != asio::error::operation_aborted)
                        accept();
                });
                return;
            }
            backoff = std::chrono::milliseconds(0);
            std::size_t open = 0;
            {
                std::lock_guard lock(registry.mutex);
                open = registry.open;
            }
            // Every connection busy with a request: the caller is refused at
            // once rather than left hanging.
            if (open < limit || Session::evictOldest(registry))
                std::make_shared<Session>(std::move(socket), shared)->run();
            accept();
        });
    }

    ServerOptions options;
    std::size_t limit;
    Registry registry;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    std::chrono::milliseconds backoff{0};
    asio::thread_pool blocking;
    Shared shared;
    std::vector<std::thread> threads;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
};

HelperServer::HelperServer(const HelperRoutes &routes, ServerOptions options)
    : impl_(std::make_unique<Impl>(routes, std::move(options)))
{
    beast::error_code ec;
    const auto address = asio::ip::make_address_v4(impl_->options.address, ec);
    const tcp::endpoint endpoint(address, impl_->options.port);
    auto failIfError = [&] {
        if (ec) {
            throw std::runtime_error("error binding to " + impl_->options.address + ":"
                                     + std::to_string(impl_->options.port) + ": " + ec.message());
        }
    };
    failIfError();
    impl_->acceptor.open(endpoint.protocol(), ec);
    failIfError();
#ifdef _WIN32
    // Without exclusive use another local program could bind the same port
    // and receive the client's requests, token included.
    impl_->acceptor.set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true), ec);
#else
    // A restarted daemon must not wait for old connections in TIME_WAIT; Linux
    // still refuses a second listener on the port.
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
#endif
    failIfError();
    impl_->acceptor.bind(endpoint, ec);
    failIfError();
    impl_->acceptor.listen(impl_->options.backlog, ec);
    failIfError();
}

HelperServer::~HelperServer()
{
    stop();
}

std::uint16_t HelperServer::port() const
{
    beast::error_code ec;
    return impl_->acceptor.local_endpoint(ec).port();
}

std::size_t HelperServer::connectionLimit() const
{
    return impl_->limit;
}

std::size_t HelperServer::openConnections() const
{
    std::lock_guard lock(impl_->registry.mutex);
    return impl_->registry.open;
}

void HelperServer::start()
{
    if (!impl_->threads.empty())
        return;
    impl_->work.emplace(impl_->io.get_executor());
    impl_->accept();
    const unsigned count = impl_->options.threads == 0 ? 2 : impl_->options.threads;
    for (unsigned i = 0; i < count; ++i)
        impl_->threads.emplace_back([this] { impl_->io.run(); });
}

void HelperServer::stop()
{
    if (impl_->threads.empty())
        return;
    impl_->work.reset();
    impl_->io.stop();
    for (auto &thread : impl_->threads)
        thread.join();
    impl_->threads.clear();
    // A start or stop under way finishes; queued ones are dropped with their
    // connections.
    impl_->blocking.stop();
    impl_->blocking.join();
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
}

} // namespace quorvel::service
