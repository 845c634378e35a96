#pragma once

#include "database/database.h"
#include "database/icon_records_dao.h"
#include "database/profiles_dao.h"
#include "database/proxy_groups_dao.h"
#include "database/rules_dao.h"
#include "database/scripts_dao.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quorvel::database::testing {

template <typename T>
T wait(QFuture<T> future)
{
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

inline RawProfile profileRow(std::int64_t id, const QString &label = QStringLiteral("p"))
{
    RawProfile p;
    p.id = id;
    p.label = label;
    p.url = QStringLiteral("https://example.org/") + QString::number(id);
    return p;
}

inline RawRule ruleRow(std::int64_t id, const QString &target = QStringLiteral("DIRECT"))
{
    RawRule r;
    r.id = id;
    r.ruleAction = models::RuleAction::DOMAIN_SUFFIX;
    r.content = QStringLiteral("r%1.example").arg(id);
    r.ruleTarget = target;
    return r;
}

inline RawProxyGroup groupRow(std::int64_t id, const QString &name, std::optional<std::int64_t> profileId = {})
{
    RawProxyGroup g;
    g.id = id;
    g.name = name;
    g.type = QStringLiteral("select");
    g.profileId = profileId;
    return g;
}

/// A database on a fresh temporary file, with a second plain connection for
/// looking at the file as SQLite sees it.
class TempDatabase {
public:
    TempDatabase() { EXPECT_TRUE(dir.isValid()); }

    [[nodiscard]] QString path() const { return dir.filePath(QStringLiteral("database.sqlite")); }

    Database &open()
    {
        if (!db)
            db = std::make_unique<Database>(QtFuture::makeReadyFuture(path()));
        return *db;
    }
    void reopen()
    {
        db.reset();
        open();
    }

    /// Runs a raw statement on a separate connection (fixtures, inspection).
    std::vector<Row> raw(const std::string &sql, const std::vector<SqlValue> &params = {}) const
    {
        Connection c(path().toStdString());
        return c.query(sql, params);
    }
    void rawScript(const QString &fixture) const
    {
        QFile f(QStringLiteral(QUORVEL_DATABASE_FIXTURES "/") + fixture);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
        Connection c(path().toStdString());
        c.exec(f.readAll().toStdString());
    }

    /// Lets every queued statement run and delivers what the watched queries sent.
    void drain()
    {
        wait(open().worker()->submit<void>([](Session &) {}));
        QCoreApplication::sendPostedEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

inline std::vector<std::string> texts(const std::vector<Row> &rows, std::size_t column = 0)
{
    std::vector<std::string> out;
    for (const Row &r : rows)
        out.push_back(r.at(column).isNull() ? "NULL" : r.at(column).isText() ? r.at(column).text()
                                                                            : std::to_string(r.at(column).integer()));
    return out;
}

}  // namespace quorvel::database::testing
