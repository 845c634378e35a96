#include "common/json_decode.h"

#include <QtConcurrent/QtConcurrentRun>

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
    // The worker hands back the decoder's own error; QFuture would wrap it.
    struct Outcome
    {
        models::Json value;
        std::exception_ptr error;
    };
    auto future = QtConcurrent::run([text = std::move(text)] {
        Outcome outcome;
        try {
            outcome.value = decodeNow(text);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(outcome.value);
}

QCoro::Task<models::Json> commonToJSON(QString text)
{
    if (decodesInBackground(text))
        co_return co_await decodeJSONTask(std::move(text));
    co_return decodeNow(text);
}

} // namespace quorvel::common
