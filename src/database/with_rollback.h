#pragma once

#include <QFuture>
#include <QObject>

#include <functional>

namespace quorvel::database {

/// Optimistic update: awaits the write; when it fails, hands `previous` to
/// `rollback` once, on the context's thread, and then fails with the same error.
template <typename T, typename Previous>
QFuture<void> withRollback(QObject *context, QFuture<T> action, std::function<void(const Previous &)> rollback,
                           Previous previous)
{
    return action.then(context, [rollback = std::move(rollback), previous = std::move(previous)](QFuture<T> done) {
        try {
            done.waitForFinished();  // rethrows the write's error
        } catch (...) {
            rollback(previous);
            throw;
        }
    });
}

}  // namespace quorvel::database
