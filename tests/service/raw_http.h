#pragma once

// A deliberately raw HTTP/1.1 client for the helper's contract tests: requests
// are written byte for byte, so methods, headers and bodies that a real client
// library would tidy up reach the server unchanged.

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

/// Sends `request` to 127.0.0.1:port and reads until the server closes the
/// connection; parses every reply found (several for pipelined requests).
std::vector<RawReply> exchange(std::uint16_t port, const std::string &request);

/// One request with "Connection: close"; `headers` are extra header lines
/// ("Name: value\r\n" each). A Content-Length is added when `body` is not empty
/// or `withLength` is set.
RawReply send(std::uint16_t port, const std::string &method, const std::string &target,
              const std::string &headers = {}, const std::string &body = {}, bool withLength = true);

} // namespace quorvel::service::test
