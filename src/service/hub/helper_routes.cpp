#include "service/hub/helper_routes.h"

#include "service/hub/helper_secret.h"
#include "service/hub/pipe_name.h"
#include "service/hub/start_params.h"

#include <boost/beast/http/field.hpp>

#include <string_view>

namespace quorvel::service {

namespace http = boost::beast::http;

namespace {

/// The path of the request target: the query is dropped; an absolute-form
/// target ("http://host/ping") is reduced to its path.
std::string_view targetPath(std::string_view target)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (target.size() >= scheme.size()) {
            bool same = true;
            for (std::size_t i = 0; i < scheme.size() && same; ++i) {
                const char c = target[i];
                same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == scheme[i];
            }
            if (same) {
                target.remove_prefix(scheme.size());
                const auto slash = target.find_first_of("/?");
                target = slash == std::string_view::npos || target[slash] == '?' ? std::string_view("/")
                                                                                  : target.substr(slash);
                break;
            }
        }
    }
    return target.substr(0, target.find('?'));
}

std::string_view firstSegment(std::string_view path)
{
    if (!path.starts_with('/'))
        return {};
    path.remove_prefix(1);
    return path.substr(0, path.find('/'));
}

} // namespace

HttpResponse makeResponse(const HttpRequest &request, unsigned status, std::string body, const char *contentType)
{
    HttpResponse response{static_cast<http::status>(status), request.version()};
    if (contentType)
        response.set(http::field::content_type, contentType);
    response.keep_alive(request.keep_alive());
    response.body() = std::move(body);
    response.prepare_payload();
    return response;
}

HelperRoutes::HelperRoutes(CoreControl &control, std::string secret)
    : control_(control), secret_(std::move(secret))
{
}

bool HelperRoutes::mayBlock(const HttpRequest &request) const
{
    const auto segment = firstSegment(targetPath(request.target()));
    return segment == "start" || segment == "stop";
}

HttpResponse HelperRoutes::operator()(const HttpRequest &request) const
{
    const auto segment = firstSegment(targetPath(request.target()));
    const bool known = segment == "ping" || segment == "start" || segment == "stop" || segment == "logs";
    if (!known)
        return makeResponse(request, 404, {}, nullptr);

    // Browsers add Origin to every cross-site request; the client never does.
    if (request.find(http::field::origin) != request.end())
        return makeResponse(request, 403, "Requests from web pages are not accepted", kTextUtf8);

    if (segment == "ping")
        return makeResponse(request, 200, control_.expectedDigest(), kTextUtf8);

    const auto token = request.find(kHelperTokenHeader);
    if (secret_.empty() || token == request.end() || !constantTimeEquals(token->value(), secret_))
        return makeResponse(request, 401, "The request does not carry this installation's helper token",
                            kTextUtf8);

    if (segment == "start")
        return start(request);
    if (segment == "stop")
        return makeResponse(request, 200, control_.StopRoute(), kTextUtf8);
    return makeResponse(request, 200, control_.logRing().joined(), "text/plain");
}

HttpResponse HelperRoutes::start(const HttpRequest &request) const
{
    const auto contentType = request.find(http::field::content_type);
    if (contentType != request.end() && !isJsonContentType(contentType->value()))
        return makeResponse(request, 415, "The request's content-type is not supported", kTextUtf8);

    auto decoded = decodeStartParams(request.body());
    if (const auto *error = std::get_if<DecodeError>(&decoded))
        return makeResponse(request, 400, "Request body deserialize error: " + error->message, kTextUtf8);
    const auto &params = std::get<StartParams>(decoded);
    // The system would read the name only up to the NUL, so another file than
    // the one named would be checked and started.
    if (params.path.find('\0') != std::string::npos)
        return makeResponse(request, 400,
                            "Request body deserialize error: member \"path\" contains a NUL character", kTextUtf8);
    if (!isCorePipeName(params.arg))
        return makeResponse(request, 400,
                            "Request body deserialize error: member \"arg\" is not a core pipe name", kTextUtf8);
    return makeResponse(request, 200, control_.StartCore(params), kTextUtf8);
}

} // namespace quorvel::service
