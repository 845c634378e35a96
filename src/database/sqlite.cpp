#include "database/sqlite.h"

#include <sqlite3.h>

#include <mutex>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::database {

std::int64_t SqlValue::integer() const
{
    if (const auto *i = std::get_if<std::int64_t>(&value_))
        return *i;
    throw SqlError(SQLITE_MISMATCH, "expected an integer value, got " + toString());
}

const std::string &SqlValue::text() const
{
    if (const auto *s = std::get_if<std::string>(&value_))
        return *s;
    throw SqlError(SQLITE_MISMATCH, "expected a text value, got " + toString());
}

std::string SqlValue::toString() const
{
    if (isNull())
        return "NULL";
    if (const auto *i = std::get_if<std::int64_t>(&value_))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&value_))
        return std::to_string(*d);
    return "'" + std::get<std::string>(value_) + "'";
}

Row::Row(std::vector<std::pair<std::string, SqlValue>> columns)
{
    auto names = std::make_shared<std::vector<std::string>>();
    names->reserve(columns.size());
    values_.reserve(columns.size());
    for (auto &[name, value] : columns) {
        names->push_back(std::move(name));
        values_.push_back(std::move(value));
    }
    names_ = std::move(names);
}

const SqlValue &Row::at(std::string_view name) const
{
    if (names_) {
        for (std::size_t i = 0; i < names_->size(); ++i) {
            if ((*names_)[i] == name)
                return values_.at(i);
        }
    }
    throw SqlError(SQLITE_ERROR, "no result column " + std::string(name));
}

namespace {
[[noreturn]] void fail(sqlite3 *db, int code)
{
    throw SqlError(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}
}  // namespace

Statement::Statement(sqlite3 *db, std::string_view sql) : db_(db)
{
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    if (value.isNull())
        rc = sqlite3_bind_null(stmt_, index);
    else if (value.isInteger())
        rc = sqlite3_bind_int64(stmt_, index, value.integer());
    else if (value.isReal())
        rc = sqlite3_bind_double(stmt_, index, value.real());
    else {
        const std::string &s = value.text();
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

void Statement::bindAll(const std::vector<SqlValue> &values)
{
    if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(stmt_))
        throw SqlError(SQLITE_RANGE, "statement expects " + std::to_string(sqlite3_bind_parameter_count(stmt_))
                                         + " parameters, got " + std::to_string(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i + 1), values[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_, rc);
}

SqlValue Statement::column(int index) const
{
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return SqlValue(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_column_double(stmt_, index));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, index));
        const int size = sqlite3_column_bytes(stmt_, index);
        return SqlValue(std::string(text ? text : "", static_cast<std::size_t>(size)));
    }
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

Row::Names Statement::columnNames() const
{
    const int n = sqlite3_column_count(stmt_);
    auto names = std::make_shared<std::vector<std::string>>();
    names->reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        names->emplace_back(sqlite3_column_name(stmt_, i));
    return names;
}

Row Statement::row() const
{
    const int n = sqlite3_column_count(stmt_);
    std::vector<SqlValue> values;
    values.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values.push_back(column(i));
    return Row(columnNames(), std::move(values));
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

namespace {
// SQLite counts its memory under a global mutex on every allocation; nothing here
// reads those counts. The setting only takes before SQLite initialises, so it is
// made once, ahead of the first connection, and a refusal changes nothing else.
void configureLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// The database holds subscription addresses with their tokens: it is made
// owner-only (0600) before SQLite creates it with the default 0644, and a file
// left readable by an earlier version is closed up, with the journal, WAL and
// shared-memory files beside it. SQLite gives the files it creates later the
// database file's own mode.
void makeOwnerOnly(const std::string &path)
{
#ifndef _WIN32
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
        return;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        ::chmod((path + suffix).c_str(), 0600);
#else
    (void)path;
#endif
}
}  // namespace

Connection::Connection(const std::string &path)
{
    configureLibrary();
    makeOwnerOnly(path);
    const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError(rc, "cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection()
{
    index_.clear();
    cache_.clear();  // finalizes every cached statement before the close
    sqlite3_close_v2(db_);
}

/// A cached statement in use: reset with its bindings cleared when the use ends,
/// whether it ran to the end or failed half way.
class Connection::Lease {
public:
    explicit Lease(Cached &cached) : cached_(&cached) { cached.busy = true; }
    explicit Lease(Statement own) : own_(std::move(own)) {}
    ~Lease()
    {
        if (cached_) {
            cached_->statement.reset();
            cached_->busy = false;
        }
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    Statement &operator*() { return cached_ ? cached_->statement : *own_; }
    Statement *operator->() { return &**this; }

private:
    Cached *cached_ = nullptr;
    std::optional<Statement> own_;
};

Connection::Lease Connection::lease(std::string_view sql)
{
    if (const auto found = index_.find(sql); found != index_.end()) {
        const auto it = found->second;
        if (it->busy) {
            ++prepared_;
            return Lease(Statement(db_, sql));
        }
        cache_.splice(cache_.begin(), cache_, it);
        return Lease(*it);
    }
    Statement statement(db_, sql);  // a text SQLite refuses is never cached
    ++prepared_;
    if (cache_.size() >= kStatementCacheSize) {
        // Evict the least recently used statement that is not running.
        for (auto it = std::prev(cache_.end());; --it) {
            if (!it->busy) {
                index_.erase(std::string_view(it->sql));
                cache_.erase(it);
                break;
            }
            if (it == cache_.begin())
                break;
        }
    }
    cache_.push_front(Cached{std::string(sql), std::move(statement), false});
    index_.emplace(std::string_view(cache_.front().sql), cache_.begin());
    return Lease(cache_.front());
}

void Connection::exec(std::string_view sql)
{
    const std::string text(sql);
    char *error = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqlError(rc, message);
    }
}

std::int64_t Connection::run(std::string_view sql, const std::vector<SqlValue> &params)
{
    Lease statement = lease(sql);
    statement->bindAll(params);
    while (statement->step()) {
    }
    return sqlite3_changes64(db_);
}

std::vector<Row> Connection::query(std::string_view sql, const std::vector<SqlValue> &params)
{
    Lease statement = lease(sql);
    statement->bindAll(params);
    std::vector<Row> rows;
    const Row::Names names = statement->columnNames();
    const auto width = static_cast<std::size_t>(statement->columnCount());
    while (statement->step()) {
        std::vector<SqlValue> values;
        values.reserve(width);
        for (std::size_t i = 0; i < width; ++i)
            values.push_back(statement->column(static_cast<int>(i)));
        rows.emplace_back(names, std::move(values));
    }
    return rows;
}

std::int64_t Connection::changes() const
{
    return sqlite3_changes64(db_);
}

Transaction::Transaction(Connection &c) : connection_(c)
{
    connection_.run("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            connection_.run("ROLLBACK");
        } catch (...) {
            // Rolling back a transaction that SQLite already ended is not an error.
        }
    }
}

void Transaction::commit()
{
    connection_.run("COMMIT");
    done_ = true;
}

}  // namespace quorvel::database
