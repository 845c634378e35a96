#pragma once

#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace quorvel::common {

/// Runs `fn` on a short-lived worker thread. The future carries its result, or the
/// exception it threw as that very exception: QtConcurrent on its own wraps every
/// non-Qt exception in QUnhandledException, and callers want to catch the real error
/// (a decoder's message, a script's error, a build fault).
///
/// Start it from a plain function or store the future before awaiting it: lambdas
/// passed straight into a coroutine's parameters trip GCC 12.
template<typename Fn>
QFuture<std::invoke_result_t<const Fn &>> runInWorker(Fn fn)
{
    using Result = std::invoke_result_t<const Fn &>;
    return QtConcurrent::run([fn = std::move(fn)](QPromise<Result> &promise) {
        try {
            if constexpr (std::is_void_v<Result>)
                fn();
            else
                promise.addResult(fn());
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

} // namespace quorvel::common
