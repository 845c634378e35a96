#pragma once

#include "service/hub/core_control.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <string>

namespace quorvel::service {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

inline constexpr const char *kTextUtf8 = "text/plain; charset=utf-8";

/// The helper's HTTP routes, matched on the first path segment for any method:
///
///   ping   -> 200, the expected core digest                  (no token needed)
///   start  -> 200, StartCore's text; 415 / 400 for a bad body (token needed)
///   stop   -> 200, empty                                      (token needed)
///   logs   -> 200, the core's recent error lines, text/plain  (token needed)
///   other  -> 404, empty, no Content-Type
///
/// A request with an `Origin` header comes from a web page and gets 403; a
/// request to start, stop or logs without the installation's secret in
/// `X-Quorvel-Helper-Token` gets 401; a start whose `arg` is not a core pipe
/// name (see pipe_name.h) or whose `path` holds a NUL character gets 400.
class HelperRoutes {
public:
    HelperRoutes(CoreControl &control, std::string secret);

    /// Turns any request into a response; never throws for a request's sake.
    [[nodiscard]] HttpResponse operator()(const HttpRequest &request) const;
    /// Whether answering `request` may block for a while (start and stop).
    [[nodiscard]] bool mayBlock(const HttpRequest &request) const;

private:
    [[nodiscard]] HttpResponse start(const HttpRequest &request) const;

    CoreControl &control_;
    std::string secret_;
};

/// A reply with a body and, when `contentType` is not null, that Content-Type.
[[nodiscard]] HttpResponse makeResponse(const HttpRequest &request, unsigned status, std::string body,
                                        const char *contentType);

} // namespace quorvel::service
