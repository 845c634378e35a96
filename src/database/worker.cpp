#include "database/worker.h"

namespace quorvel::database {

Worker::Worker(QFuture<QString> path, Migrator migrator)
    : path_(std::move(path)), migrator_(std::move(migrator)), thread_([this] { loop(); })
{
}

Worker::~Worker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Worker::enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                break;  // stopping, and everything queued has run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
    watchers_.clear();
    session_.reset();
    connection_.reset();
}

Session &Worker::open()
{
    if (closed_)
        throw SqlError(21 /* SQLITE_MISUSE */, "the database is closed");
    if (schemaError_)
        std::rethrow_exception(schemaError_);
    if (connection_)
        return *session_;
    path_.waitForFinished();
    auto connection = std::make_unique<Connection>(path_.result().toStdString());
    try {
        migrator_(*connection);
    } catch (...) {
        schemaError_ = std::current_exception();
        throw;
    }
    connection_ = std::move(connection);
    session_ = std::make_unique<Session>(*connection_);
    return *session_;
}

void Worker::afterTask(Session &session)
{
    if (session.updates.empty())
        return;
    const auto tables = tablesOf(propagateUpdates(session.updates));
    session.updates.clear();
    for (auto &[id, watch] : watchers_) {
        for (Table t : watch.tables) {
            if (tables.contains(t)) {
                watch.run(connection_.get(), nullptr);
                break;
            }
        }
    }
}

void Worker::discardUpdates()
{
    if (session_)
        session_->updates.clear();
}

std::uint64_t Worker::addWatcher(std::set<Table> tables, std::function<void(Connection *, std::exception_ptr)> run)
{
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextWatcher_++;
    }
    enqueue([this, id, tables = std::move(tables), run = std::move(run)]() mutable {
        auto &watch = watchers_[id] = Watch{std::move(tables), std::move(run)};
        try {
            Session &session = open();
            watch.run(&session.connection, nullptr);
        } catch (...) {
            watch.run(nullptr, std::current_exception());
        }
    });
    return id;
}

void Worker::removeWatcher(std::uint64_t id)
{
    enqueue([this, id] { watchers_.erase(id); });
}

QFuture<void> Worker::close()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    enqueue([this, promise] {
        session_.reset();
        connection_.reset();
        closed_ = true;
        promise->finish();
    });
    return future;
}

Subscription::Subscription(std::weak_ptr<Worker> worker, std::uint64_t id, std::shared_ptr<DeliveryChannel> channel,
                           std::unique_ptr<QObject> receiver)
    : worker_(std::move(worker)), id_(id), channel_(std::move(channel)), receiver_(std::move(receiver))
{
}

Subscription::~Subscription()
{
    cancel();
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        worker_ = std::move(other.worker_);
        id_ = std::exchange(other.id_, 0);
        channel_ = std::move(other.channel_);
        receiver_ = std::move(other.receiver_);
    }
    return *this;
}

void Subscription::cancel()
{
    if (channel_) {
        std::lock_guard lock(channel_->mutex);
        channel_->receiver = nullptr;
    }
    receiver_.reset();
    if (auto worker = worker_.lock(); worker && id_)
        worker->removeWatcher(id_);
    worker_.reset();
    channel_.reset();
    id_ = 0;
}

}  // namespace quorvel::database

