#include "common/json_decode.h"

#include "common/worker_task.h"

#include <qcoro/qcorofuture.h>

#include <exception>
#include <string>

namespace quorvel::common {

namespace {

models::Json decodeNow(const QString &text)
{
    return models::Json::parse(text.toStdString());
}

} // namespace

bool nestsDeeperThan(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                return true;
            break;
        case ']':
        case '}':
            // Unbalanced closers are the parser's to reject.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

models::Json parseOutsideJson(std::string_view text, int maxDepth)
{
    if (nestsDeeperThan(text, maxDepth))
        throw nlohmann::json::parse_error::create(
            101, 0, "JSON nested deeper than " + std::to_string(maxDepth) + " levels", nullptr);
    return models::Json::parse(text);
}

QCoro::Task<models::Json> decodeJSONTask(QString text)
{
    // The worker hands back the decoder's own error.
    auto future = runInWorker([text = std::move(text)] { return decodeNow(text); });
    models::Json value = co_await future;
    co_return value;
}

QCoro::Task<models::Json> commonToJSON(QString text)
{
    if (decodesInBackground(text))
        co_return co_await decodeJSONTask(std::move(text));
    co_return decodeNow(text);
}

} // namespace quorvel::common
