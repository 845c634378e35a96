// The connection's statement cache and its single-thread opening: a reused
// statement must behave exactly like a freshly prepared one.
#include "database_test_support.h"

#include "database/table_ext.h"

#include <sqlite3.h>

#include <sys/stat.h>

using namespace quorvel::database;
using namespace quorvel::database::testing;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        c = std::make_unique<Connection>(dir.filePath(QStringLiteral("c.sqlite")).toStdString());
        c->exec(R"(CREATE TABLE t ("k" INTEGER PRIMARY KEY, "v" TEXT NOT NULL))");
    }

    std::vector<std::string> values()
    {
        std::vector<std::string> out;
        for (const Row &row : c->query(R"(SELECT "v" FROM t ORDER BY "k")"))
            out.push_back(row.at("v").text());
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Connection> c;
};

TEST_F(ConnectionTest, OpensWithoutSqlitesOwnLocking)
{
    // A connection opened with SQLITE_OPEN_NOMUTEX (in a threadsafe build) has no mutex.
    EXPECT_EQ(sqlite3_db_mutex(c->handle()), nullptr);
}

TEST_F(ConnectionTest, EachStatementTextIsPreparedOnce)
{
    const auto before = c->preparedCount();
    for (int i = 0; i < 20; ++i)
        c->run(R"(INSERT INTO t ("k", "v") VALUES (?, ?))", {SqlValue(i), SqlValue("x" + std::to_string(i))});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c->query(R"(SELECT COUNT(*) FROM t WHERE "k" < ?)", {SqlValue(10)}).front().at(0).integer(), 10);
    EXPECT_EQ(c->preparedCount() - before, 2u);
}

TEST_F(ConnectionTest, AReusedStatementStartsClean)
{
    const std::string insert = R"(INSERT INTO t ("k", "v") VALUES (?, ?))";
    c->run(insert, {SqlValue(1), SqlValue("one")});
    // A failed run (duplicate key, then a NULL the column refuses) and a call
    // with the wrong number of values leave the statement usable for the next.
    EXPECT_THROW(c->run(insert, {SqlValue(1), SqlValue("again")}), SqlError);
    EXPECT_THROW(c->run(insert, {SqlValue(2), SqlValue()}), SqlError);
    EXPECT_THROW(c->run(insert, {SqlValue(2)}), SqlError);
    c->run(insert, {SqlValue(2), SqlValue("two")});
    EXPECT_EQ(values(), (std::vector<std::string>{"one", "two"}));

    // The same query with other values reads afresh, not the previous result.
    const std::string select = R"(SELECT "v" FROM t WHERE "k" = ?)";
    EXPECT_EQ(c->query(select, {SqlValue(1)}).front().at(0).text(), "one");
    EXPECT_EQ(c->query(select, {SqlValue(2)}).front().at(0).text(), "two");
    EXPECT_TRUE(c->query(select, {SqlValue(3)}).empty());
}

TEST_F(ConnectionTest, ACachedQueryLeavesNoReadOpen)
{
    c->run(R"(INSERT INTO t ("k", "v") VALUES (1, 'a'), (2, 'b'))");
    ASSERT_EQ(values().size(), 2u);
    // A statement left mid-run would hold the table: SQLite refuses to drop it
    // ("database table is locked") and a second connection could not write.
    Connection other(dir.filePath(QStringLiteral("c.sqlite")).toStdString());
    EXPECT_NO_THROW(other.run(R"(INSERT INTO t ("k", "v") VALUES (3, 'c'))"));
    EXPECT_NO_THROW(c->exec("DROP TABLE t"));
}

TEST_F(ConnectionTest, TheCacheKeepsTheRecentTextsOnly)
{
    const auto text = [](std::size_t i) { return "SELECT " + std::to_string(i); };
    for (std::size_t i = 0; i < Connection::kStatementCacheSize + 8; ++i)
        c->query(text(i));
    const auto before = c->preparedCount();
    c->query(text(Connection::kStatementCacheSize + 7));  // recent: still cached
    EXPECT_EQ(c->preparedCount(), before);
    c->query(text(0));  // the oldest went out
    EXPECT_EQ(c->preparedCount(), before + 1);
    EXPECT_EQ(c->query(text(0)).front().at(0).integer(), 0);
}

TEST(TableWrites, KeepListsLongerThanSqlitesParameterLimit)
{
    // The kept keys are one bound value, so a list beyond SQLite's 32766
    // parameters still runs, and only the rows outside it go.
    TempDatabase temp;
    Database &db = temp.open();
    Batch batch;
    std::vector<Companion> rows;
    for (int id = 1; id <= 5; ++id)
        rows.push_back(ruleRow(id).toColumns());
    batch.add([rows](Session &s) { TableExt::putAll(s, rows); });
    wait(db.batch(std::move(batch)));

    Filter keep;
    keep.keyNotIn.emplace();
    for (int id = 2; id < 40'000; ++id)
        keep.keyNotIn->push_back(SqlValue(id));
    keep.keyNotIn->push_back(SqlValue("not a key"));
    EXPECT_EQ(wait(db.remove(Table::rules, keep)), 1);
    const auto left = temp.raw(R"(SELECT "id" FROM "rules" ORDER BY "id")");
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.front().at(0).integer(), 2);
}

}  // namespace

// The database file holds subscription addresses with their tokens: it and the
// files SQLite keeps beside it are owner-only, a new database as well as one
// an earlier version left readable to others.
TEST(ConnectionFiles, DatabaseFilesAreOwnerOnly)
{
    struct Case {
        const char *name;
        bool existing;     // an earlier version's files, mode 0644
        const char *mode;  // the journal mode the connection then uses
    };
    const Case cases[] = {
        {"new database, WAL", false, "WAL"},
        {"new database, rollback journal", false, "DELETE"},
        {"readable database, WAL", true, "WAL"},
        {"readable database, rollback journal", true, "DELETE"},
    };
    const std::vector<std::string> suffixes{"", "-wal", "-shm", "-journal"};
    for (const auto &tc : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.filePath(QStringLiteral("database.sqlite")).toStdString();
        if (tc.existing) {
            {
                Connection old(path);
                old.exec("CREATE TABLE t (v TEXT)");
            }
            for (const auto &suffix : suffixes) {
                QFile file(QString::fromStdString(path + suffix));
                ASSERT_TRUE(file.open(QIODevice::Append)) << tc.name;
                file.close();
                ASSERT_EQ(::chmod((path + suffix).c_str(), 0644), 0) << tc.name;
            }
        }
        {
            Connection c(path);
            (void)c.query(std::string("PRAGMA journal_mode=") + tc.mode);
            c.exec("CREATE TABLE IF NOT EXISTS t (v TEXT)");
            c.exec("BEGIN");
            c.exec("INSERT INTO t VALUES ('https://sub.example/s/token')");
            // Mid-transaction, the journal or WAL file exists.
            for (const auto &suffix : suffixes) {
                struct stat info {};
                if (::stat((path + suffix).c_str(), &info) == 0) {
                    EXPECT_EQ(info.st_mode & 0777, 0600u) << tc.name << ' ' << path + suffix;
                }
            }
            c.exec("COMMIT");
        }
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << tc.name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << tc.name;
    }
}
