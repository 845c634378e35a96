#pragma once

// A small RAII layer over the sqlite3 C library. Only the database worker thread
// touches a Connection; every value reaches SQLite through a bound parameter.

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

/// One result row: column names with their values, in result order.
class Row {
public:
    Row() = default;
    Row(std::vector<std::pair<std::string, SqlValue>> columns) : columns_(std::move(columns)) {}
    /// The value of a column; an unknown column is an error, not NULL.
    [[nodiscard]] const SqlValue &at(std::string_view name) const;
    [[nodiscard]] const SqlValue &at(std::size_t index) const { return columns_.at(index).second; }
    [[nodiscard]] std::size_t size() const { return columns_.size(); }

private:
    std::vector<std::pair<std::string, SqlValue>> columns_;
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
    [[nodiscard]] SqlValue column(int index) const;
    void reset();

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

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
    [[nodiscard]] Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    [[nodiscard]] std::int64_t changes() const;
    [[nodiscard]] sqlite3 *handle() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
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
