#pragma once

// The tables, indexes and write-propagation rules of the local database file.

#include "database/sqlite.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::database {

enum class Table { profiles, scripts, rules, profileRuleLinks, proxyGroups, iconRecords };

enum class ColumnType { integer, text, flag, dateTime };

/// One column as the table holds it; made from the row record's column list.
struct Column {
    std::string_view name;    // SQL name
    std::string_view member;  // name in row records and companions
    ColumnType type;
    bool nullable;
    std::string_view defaultValue;  // empty: none
    std::string constraint;         // empty: none
    bool mustOnInsert;              // refused before SQL runs when an insert leaves it out
};

/// A value set one table accepts for writing: each column absent or present
/// (present values may be NULL where the column accepts it).
struct Companion;

class TableInfo {
public:
    Table id;
    std::string_view name;
    std::string_view recordName;     // row record, for text forms
    std::string_view companionName;  // companion, for text forms
    std::vector<Column> columns;
    std::string_view primaryKey;
    bool hasRowidField;  // companions of text-keyed tables carry an always-absent rowid

    [[nodiscard]] std::string createStatement() const;
    [[nodiscard]] std::size_t columnIndex(std::string_view sqlName) const;
    /// Problems that refuse the write before SQL runs; empty when it may go ahead.
    [[nodiscard]] std::vector<std::string> check(const Companion &values, bool insert) const;
    bool operator==(const TableInfo &other) const { return id == other.id; }
};

[[nodiscard]] const TableInfo &tableInfo(Table table);
[[nodiscard]] const std::vector<Table> &allTables();

struct Index {
    std::string_view name;
    std::string_view member;
    std::string_view statement;
};

[[nodiscard]] const Index &idxRuleTarget();
[[nodiscard]] const Index &idxProfileSceneOrder();
[[nodiscard]] const Index &idxProfileNameOrder();
[[nodiscard]] const Index &lastAccessedUrl();

/// The statements that build a new file, in creation order (six tables, four indexes).
[[nodiscard]] std::vector<std::string> schemaStatements();

enum class UpdateKind { insert, update, remove };

struct TableUpdate {
    Table table;
    std::optional<UpdateKind> kind;  // none: any kind of write
    auto operator<=>(const TableUpdate &) const = default;
};

/// The reported updates plus what the ON DELETE CASCADE references imply.
[[nodiscard]] std::set<TableUpdate> propagateUpdates(const std::vector<TableUpdate> &updates);
[[nodiscard]] std::set<Table> tablesOf(const std::set<TableUpdate> &updates);

struct Companion {
    Table table;
    std::vector<std::optional<SqlValue>> values;  // one per column, in column order

    explicit Companion(Table t);
    /// Sets a column by SQL name; an unknown name is a programming error and throws.
    Companion &set(std::string_view column, SqlValue value);
    [[nodiscard]] const std::optional<SqlValue> &get(std::string_view column) const;
    /// The present columns with their values, in column order.
    [[nodiscard]] std::vector<std::pair<std::string_view, SqlValue>> present() const;
    [[nodiscard]] std::string toString() const;
    bool operator==(const Companion &) const = default;
};

}  // namespace quorvel::database
