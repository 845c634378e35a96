#include "service/hub/helper_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorvel::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const HelperRoutes &routes, const ServerOptions &options)
        : stream_(std::move(socket)), routes_(routes), options_(options)
    {
    }

    void run() { read(); }

private:
    void read()
    {
        parser_.emplace();
        parser_->body_limit(options_.bodyLimit);
        parser_->header_limit(static_cast<std::uint32_t>(options_.headerLimit));
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::onRead, shared_from_this()));
    }

    void onRead(beast::error_code ec, std::size_t)
    {
        if (ec == http::error::end_of_stream) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        if (ec) {
            if (ec.category() != beast::error_code(http::error::end_of_stream).category()
                || ec == http::error::partial_message)
                return; // the connection itself failed: nobody to answer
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
        const auto request = parser_->release();
        auto response = routes_(request);
        if (request.method() == http::verb::head)
            response.body().clear(); // Content-Length still tells the size
        respond(std::move(response), !request.keep_alive());
    }

    void respond(HttpResponse response, bool close)
    {
        if (close)
            response.keep_alive(false);
        response_ = std::move(response);
        http::async_write(stream_, response_,
                          [self = shared_from_this(), close](beast::error_code ec, std::size_t) {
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
            // what is left (up to a bound) until the caller closes its side.
            drain();
            return;
        }
        read();
    }

    void drain()
    {
        static constexpr std::size_t kDrainLimit = 1024 * 1024;
        stream_.socket().async_read_some(
            asio::buffer(discard_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                self->drained_ += n;
                if (!ec && self->drained_ < kDrainLimit)
                    self->drain();
            });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpResponse response_;
    std::array<char, 4096> discard_{};
    std::size_t drained_ = 0;
    const HelperRoutes &routes_;
    const ServerOptions &options_;
};

} // namespace

struct HelperServer::Impl {
    Impl(const HelperRoutes &r, ServerOptions o) : routes(r), options(std::move(o)), acceptor(io) {}

    void accept()
    {
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted)
                return;
            if (!ec)
                std::make_shared<Session>(std::move(socket), routes, options)->run();
            accept();
        });
    }

    const HelperRoutes &routes;
    ServerOptions options;
    asio::io_context io;
    tcp::acceptor acceptor;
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

void HelperServer::start()
{
    if (!impl_->threads.empty())
        return;
    impl_->work.emplace(impl_->io.get_executor());
    impl_->accept();
    unsigned count = impl_->options.threads;
    if (count == 0)
        count = std::max(1u, std::thread::hardware_concurrency());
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
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
}

} // namespace quorvel::service
