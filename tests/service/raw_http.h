#pragma once

// A deliberately raw HTTP/1.1 client for the helper's contract tests: requests
// are written byte for byte, so methods, headers and bodies that a real client
// library would tidy up reach the server unchanged.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::service::test {

struct RawReply {
    int status = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    [[nodiscard]] std::optional<std::string> header(const std::string &lowerName) const;
};

/// How long one exchange may take unless a test says otherwise.
inline constexpr std::chrono::milliseconds kExchangeLimit{20'000};

/// Sends `request` to 127.0.0.1:port and reads until the server closes the
/// connection; parses every reply found (several for pipelined requests).
/// Throws std::runtime_error when the server has not closed within `limit`.
std::vector<RawReply> exchange(std::uint16_t port, const std::string &request,
                               std::chrono::milliseconds limit = kExchangeLimit);

/// A connected loopback socket (close-on-exec) to 127.0.0.1:port; throws when
/// it cannot connect within `limit`.
int connectTo(std::uint16_t port, std::chrono::milliseconds limit = kExchangeLimit);

/// One request with "Connection: close"; `headers` are extra header lines
/// ("Name: value\r\n" each). A Content-Length is added when `body` is not empty
/// or `withLength` is set.
RawReply send(std::uint16_t port, const std::string &method, const std::string &target,
              const std::string &headers = {}, const std::string &body = {}, bool withLength = true);

} // namespace quorvel::service::test
