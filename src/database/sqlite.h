#pragma once

// A small RAII layer over the sqlite3 C library. Only the database worker thread
// touches a Connection; every value reaches SQLite through a bound parameter.

#include <concepts>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::database {

/// An SQL value as SQLite stores it; the client never writes REAL or BLOB.
class SqlValue {
public:
    SqlValue() = default;  // NULL
    SqlValue(std::nullptr_t) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    SqlValue(I v) : value_(static_cast<std::int64_t>(v)) {}
    SqlValue(bool v) : value_(std::int64_t{v ? 1 : 0}) {}
    SqlValue(double v) : value_(v) {}
    SqlValue(std::string v) : value_(std::move(v)) {}
    SqlValue(const char *v) : value_(std::string(v)) {}

    template <typename T>
    static SqlValue of(const std::optional<T> &v) { return v ? SqlValue(*v) : SqlValue(); }

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    [[nodiscard]] bool isInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    [[nodiscard]] bool isReal() const { return std::holds_alternative<double>(value_); }
    [[nodiscard]] bool isText() const { return std::holds_alternative<std::string>(value_); }
    [[nodiscard]] std::int64_t integer() const;
    [[nodiscard]] const std::string &text() const;
    [[nodiscard]] double real() const { return std::get<double>(value_); }
    /// Readable form for logs: NULL, a number, or the text in single quotes.
    [[nodiscard]] std::string toString() const;

    bool operator==(const SqlValue &) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> value_;
};

/// An error reported by SQLite (or by the layer above it) with the SQLite result code.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string &message)
        : std::runtime_error(message), code_(code) {}
    [[nodiscard]] int code() const { return code_; }

private:
    int code_;
};

/// One result row: column names with their values, in result order. The rows of
/// one result share a single list of column names.
class Row {
public:
    using Names = std::shared_ptr<const std::vector<std::string>>;

    Row() = default;
    Row(std::vector<std::pair<std::string, SqlValue>> columns);
    Row(Names names, std::vector<SqlValue> values) : names_(std::move(names)), values_(std::move(values)) {}
    /// The value of a column; an unknown column is an error, not NULL.
    [[nodiscard]] const SqlValue &at(std::string_view name) const;
    [[nodiscard]] const SqlValue &at(std::size_t index) const { return values_.at(index); }
    [[nodiscard]] std::size_t size() const { return values_.size(); }

private:
    Names names_;
    std::vector<SqlValue> values_;
};

class Statement {
public:
    Statement(sqlite3 *db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement(Statement &&other) noexcept : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement &operator=(Statement &&) = delete;

    void bind(int index, const SqlValue &value);  // 1-based
    void bindAll(const std::vector<SqlValue> &values);
    /// Steps once; true while a row is available.
    bool step();
    [[nodiscard]] Row row() const;
    /// The result's column names, for rows built with Row(names, values).
    [[nodiscard]] Row::Names columnNames() const;
    [[nodiscard]] SqlValue column(int index) const;
    [[nodiscard]] int columnCount() const;
    /// Ends the current run and clears every binding, so nothing of one use
    /// reaches the next and no read stays open on the file.
    void reset();

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

/// One SQLite connection, owned by one thread: it is opened without SQLite's own
/// locking (SQLITE_OPEN_NOMUTEX), and the statements that run() and query() are
/// given are prepared once per text and reused from a small cache.
class Connection {
public:
    /// Opens (creating when missing) the file; throws SqlError on failure.
    explicit Connection(const std::string &path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    /// Runs one statement (or several without parameters) to completion.
    void exec(std::string_view sql);
    /// Runs one statement with bound parameters; returns the number of changed rows.
    std::int64_t run(std::string_view sql, const std::vector<SqlValue> &params = {});
    /// Runs a query with bound parameters and returns every row.
    std::vector<Row> query(std::string_view sql, const std::vector<SqlValue> &params = {});
    /// A statement of its own, outside the cache.
    [[nodiscard]] Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    [[nodiscard]] std::int64_t changes() const;
    [[nodiscard]] sqlite3 *handle() const { return db_; }

    /// How many distinct statement texts the cache keeps; the least recently
    /// used goes first (texts with a list of any length must not pile up).
    static constexpr std::size_t kStatementCacheSize = 64;
    /// Statements prepared from text since the connection opened (cache misses).
    [[nodiscard]] std::uint64_t preparedCount() const { return prepared_; }

private:
    class Lease;
    /// The cached statement for `sql`, prepared on first use; a statement that
    /// is already running (a nested use of the same text) gets a fresh one.
    Lease lease(std::string_view sql);

    struct Cached {
        std::string sql;
        Statement statement;
        bool busy = false;
    };
    sqlite3 *db_ = nullptr;
    std::list<Cached> cache_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Cached>::iterator> index_;
    std::uint64_t prepared_ = 0;
};

/// Begins a transaction and rolls it back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &connection_;
    bool done_ = false;
};

}  // namespace quorvel::database
