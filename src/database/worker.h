#pragma once

// The one background thread that owns the SQLite connection. Every statement,
// batch and transaction runs here, one at a time, in the order issued; results go
// back as QFutures, and watched queries are re-run after each write that touches
// one of their tables.

#include "database/schema.h"
#include "database/sqlite.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace quorvel::database {

/// What a task sees on the worker: the open connection and the write log that
/// feeds the watched queries once the task has succeeded.
class Session {
public:
    explicit Session(Connection &c) : connection(c) {}
    Connection &connection;
    void report(Table table, std::optional<UpdateKind> kind)
    {
        // A list write reports the same update once per row; one entry says it all.
        if (updates.empty() || updates.back().table != table || updates.back().kind != kind)
            updates.push_back({table, kind});
    }
    std::vector<TableUpdate> updates;
};

/// Builds or upgrades the schema right after the file is opened.
using Migrator = std::function<void(Connection &)>;

/// Hands results from the worker to objects of another thread. The receiver is
/// cleared under the lock before it is deleted, so a post never reaches a dead object.
struct DeliveryChannel {
    std::mutex mutex;
    QObject *receiver = nullptr;

    template <typename Fn>
    void post(Fn &&fn)
    {
        std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(receiver, std::forward<Fn>(fn), Qt::QueuedConnection);
    }
};

class Worker {
public:
    Worker(QFuture<QString> path, Migrator migrator);
    ~Worker();
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    /// Queues a task; it runs after every task queued before it.
    template <typename T>
    QFuture<T> submit(std::function<T(Session &)> task)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        enqueue([this, promise, task = std::move(task)] {
            try {
                Session &session = open();
                if constexpr (std::is_void_v<T>) {
                    task(session);
                    afterTask(session);
                } else {
                    T value = task(session);
                    afterTask(session);
                    promise->addResult(std::move(value));
                }
            } catch (...) {
                discardUpdates();
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    /// Registers a watcher: `run` is called on the worker now and after every
    /// committed write that touches one of `tables`.
    std::uint64_t addWatcher(std::set<Table> tables, std::function<void(Connection *, std::exception_ptr)> run);
    void removeWatcher(std::uint64_t id);

    /// Closes the connection; later tasks fail.
    QFuture<void> close();

private:
    void enqueue(std::function<void()> job);
    void loop();
    Session &open();
    void afterTask(Session &session);
    void discardUpdates();

    struct Watch {
        std::set<Table> tables;
        std::function<void(Connection *, std::exception_ptr)> run;
    };

    QFuture<QString> path_;
    Migrator migrator_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Session> session_;
    std::exception_ptr schemaError_;  // sticky: a failed creation or upgrade fails the whole run
    bool closed_ = false;
    std::map<std::uint64_t, Watch> watchers_;  // worker thread only
    std::uint64_t nextWatcher_ = 1;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

/// Keeps a watched query alive; destroying it stops the deliveries.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Worker> worker, std::uint64_t id, std::shared_ptr<DeliveryChannel> channel,
                 std::unique_ptr<QObject> receiver);
    ~Subscription();
    Subscription(Subscription &&) noexcept = default;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    void cancel();

private:
    std::weak_ptr<Worker> worker_;
    std::uint64_t id_ = 0;
    std::shared_ptr<DeliveryChannel> channel_;
    std::unique_ptr<QObject> receiver_;
};

/// A query that can be read once (`get`) or watched (`watch`). A watch delivers
/// the current result, then the new result after every write to one of the
/// tables it reads, on the thread that called `watch`.
template <typename T>
class Query {
public:
    using Reader = std::function<T(Connection &)>;

    Query(std::shared_ptr<Worker> worker, std::set<Table> tables, Reader reader)
        : worker_(std::move(worker)), tables_(std::move(tables)), reader_(std::move(reader)) {}

    [[nodiscard]] QFuture<T> get() const
    {
        return worker_->submit<T>([reader = reader_](Session &s) { return reader(s.connection); });
    }

    [[nodiscard]] Subscription watch(std::function<void(const T &)> onData,
                                     std::function<void(std::exception_ptr)> onError = {}) const
    {
        auto receiver = std::make_unique<QObject>();
        auto channel = std::make_shared<DeliveryChannel>();
        channel->receiver = receiver.get();
        auto run = [reader = reader_, channel, onData = std::move(onData), onError = std::move(onError)](
                       Connection *c, std::exception_ptr openError) {
            std::exception_ptr error = openError;
            if (!error) {
                try {
                    auto value = std::make_shared<T>(reader(*c));
                    channel->post([onData, value] { onData(*value); });
                    return;
                } catch (...) {
                    error = std::current_exception();
                }
            }
            if (onError)
                channel->post([onError, error] { onError(error); });
        };
        const auto id = worker_->addWatcher(tables_, std::move(run));
        return Subscription(worker_, id, std::move(channel), std::move(receiver));
    }

    [[nodiscard]] const std::set<Table> &tables() const { return tables_; }

    /// The same query with its result mapped on the worker; a mapping error fails the read.
    template <typename Fn>
    [[nodiscard]] auto map(Fn fn) const -> Query<std::invoke_result_t<Fn, T>>
    {
        using U = std::invoke_result_t<Fn, T>;
        return Query<U>(worker_, tables_, [reader = reader_, fn = std::move(fn)](Connection &c) {
            return fn(reader(c));
        });
    }

private:
    std::shared_ptr<Worker> worker_;
    std::set<Table> tables_;
    Reader reader_;
};

}  // namespace quorvel::database
