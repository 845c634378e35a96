#include "database/icon_records_dao.h"

#include <QDateTime>

namespace quorvel::database {

IconRecordsDao::IconRecordsDao(Database &db, int cap)
    : db_(db), cap_(cap), clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

namespace {
void recordUse(Session &s, const QString &url, std::int64_t now, int cap)
{
    Transaction transaction(s.connection);
    TableExt::put(s, IconRecord{url, now}.toColumns());
    const std::int64_t count = TableExt::count(s.connection, Table::iconRecords).value_or(0);
    if (count > cap) {
        s.connection.run(R"(DELETE FROM "icon_records" WHERE "url" IN )"
                         R"((SELECT "url" FROM "icon_records" ORDER BY "last_accessed" ASC LIMIT ?))",
                         {SqlValue(count - cap)});
        s.report(Table::iconRecords, UpdateKind::remove);
    }
    transaction.commit();
}
}  // namespace

QFuture<void> IconRecordsDao::put(QString url) const
{
    const std::int64_t now = clock_();
    return db_.worker()->submit<void>([url, now, cap = cap_](Session &s) { recordUse(s, url, now, cap); });
}

QFuture<void> IconRecordsDao::putIfAbsent(QString url) const
{
    const std::int64_t now = clock_();
    return db_.worker()->submit<void>([url, now, cap = cap_](Session &s) {
        const auto rows = s.connection.query(R"(SELECT 1 FROM "icon_records" WHERE "url" = ?)",
                                             {SqlValue(url.toStdString())});
        if (rows.empty())
            recordUse(s, url, now, cap);
    });
}

Query<std::vector<IconRecord>> IconRecordsDao::query(QString text) const
{
    return {db_.worker(), {Table::iconRecords}, [text](Connection &c) {
                std::vector<IconRecord> out;
                std::string pattern(1, '%');
                pattern.append(text.toStdString()).push_back('%');
                for (const Row &row :
                     c.query(R"(SELECT * FROM "icon_records" WHERE "url" LIKE ? ORDER BY "last_accessed" DESC)",
                             {SqlValue(std::move(pattern))}))
                    out.push_back(IconRecord::read(row));
                return out;
            }};
}

}  // namespace quorvel::database
