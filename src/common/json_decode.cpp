#include "common/json_decode.h"

#include "common/worker_task.h"

#include <qcoro/qcorofuture.h>

#include <exception>

namespace quorvel::common {

namespace {

models::Json decodeNow(const QString &text)
{
    return models::Json::parse(text.toStdString());
}

} // namespace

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
