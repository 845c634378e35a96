#include "raw_http.h"

#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvel::service::test {

std::optional<std::string> RawReply::header(const std::string &lowerName) const
{
    const auto it = headers.find(lowerName);
    if (it == headers.end())
        return std::nullopt;
    return it->second;
}

namespace {

std::string lower(std::string s)
{
    for (auto &c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

std::vector<RawReply> parseAll(const std::string &data)
{
    std::vector<RawReply> replies;
    std::size_t at = 0;
    while (at < data.size()) {
        const auto headEnd = data.find("\r\n\r\n", at);
        if (headEnd == std::string::npos)
            throw std::runtime_error("truncated reply: " + data.substr(at));
        RawReply reply;
        const auto head = data.substr(at, headEnd - at);
        const auto firstEnd = head.find("\r\n");
        const auto statusLine = head.substr(0, firstEnd);
        reply.status = std::stoi(statusLine.substr(statusLine.find(' ') + 1, 3));
        std::size_t lineStart = firstEnd == std::string::npos ? head.size() : firstEnd + 2;
        while (lineStart < head.size()) {
            auto lineEnd = head.find("\r\n", lineStart);
            if (lineEnd == std::string::npos)
                lineEnd = head.size();
            const auto line = head.substr(lineStart, lineEnd - lineStart);
            const auto colon = line.find(':');
            auto value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            reply.headers[lower(line.substr(0, colon))] = value;
            lineStart = lineEnd + 2;
        }
        at = headEnd + 4;
        const auto length = reply.header("content-length");
        const std::size_t size = length ? std::stoul(*length) : data.size() - at;
        reply.body = data.substr(at, size);
        at += std::min(size, data.size() - at);
        replies.push_back(std::move(reply));
    }
    return replies;
}

} // namespace

int connectTo(std::uint16_t port, std::chrono::milliseconds limit)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    // On Linux the send time-out bounds connect too.
    timeval bound{static_cast<time_t>(limit.count() / 1000), static_cast<suseconds_t>(limit.count() % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("connect failed");
    }
    return fd;
}

std::vector<RawReply> exchange(std::uint16_t port, const std::string &request, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int fd = connectTo(port, limit);
    std::size_t sent = 0;
    while (sent < request.size()) {
        const auto n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break; // the server may close early (size limits); read what it said
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string data;
    char buffer[4096];
    while (true) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        const int polled = left.count() > 0 ? ::poll(&entry, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            ::close(fd);
            throw std::runtime_error("no complete reply within " + std::to_string(limit.count()) + " ms; got: "
                                     + data.substr(0, 200));
        }
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return parseAll(data);
}

RawReply send(std::uint16_t port, const std::string &method, const std::string &target, const std::string &headers,
              const std::string &body, bool withLength)
{
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers;
    if (!body.empty() || withLength)
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    auto replies = exchange(port, request);
    if (replies.size() != 1)
        throw std::runtime_error("expected one reply, got " + std::to_string(replies.size()));
    return replies.front();
}

} // namespace quorvel::service::test
