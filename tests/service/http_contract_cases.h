#pragma once

// The helper's HTTP contract as a table, shared by the Linux server test and
// the Windows program's test under wine.

#include "raw_http.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::service::test {

struct ContractCase {
    std::string name;
    std::string method;
    std::string target;
    std::string headers; // extra header lines; "{token}" becomes the token header
    std::string body;
    int status;
    std::string bodyPart;                   // expected body, or a part of it when `partial`
    std::optional<std::string> contentType; // nullopt: no Content-Type at all
    bool partial = false;
};

/// Cases that need no core; `digest` is the server's expected digest,
/// `pipe` a valid pipe name of the platform, `missing` a path that names no file.
std::vector<ContractCase> contractCases(const std::string &digest, const std::string &pipe,
                                        const std::string &otherPlatformPipe, const std::string &missing);

/// Sends one case and checks the reply with gtest expectations.
void checkContractCase(std::uint16_t port, const ContractCase &c, const std::string &tokenHeader);

} // namespace quorvel::service::test
