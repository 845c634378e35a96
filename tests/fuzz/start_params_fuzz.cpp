// The helper service's start body comes from any local process: it decodes or
// is refused with a message, and what it decodes to, sent again, decodes the
// same.
#include "fuzz_support.h"
#include "service/hub/start_params.h"

#include <vector>

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view body = fuzz::asText(data, size);
    (void)service::isJsonContentType(body);
    const auto decoded = service::decodeStartParams(body);
    if (const auto *error = std::get_if<service::DecodeError>(&decoded)) {
        fuzz::check(!error->message.empty(), "a refusal without a message", std::string(body));
        return 0;
    }
    const auto &params = std::get<service::StartParams>(decoded);
    std::vector<std::string> bodies;
    try {
        bodies = {nlohmann::json{{"path", params.path}, {"arg", params.arg}}.dump(),
                  nlohmann::json::array({params.path, params.arg}).dump()};
    } catch (const nlohmann::json::type_error &) {
        return 0; // not UTF-8: JSON has no form for it to be sent again in
    }
    for (const std::string &again : bodies) {
        const auto redecoded = service::decodeStartParams(again);
        const auto *same = std::get_if<service::StartParams>(&redecoded);
        fuzz::check(same && *same == params, "start parameters do not decode the same when sent again",
                    std::string(body) + "\n" + again);
    }
    return 0;
}
