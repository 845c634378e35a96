#include "database/scripts_dao.h"

namespace quorvel::database {

Query<std::vector<RawScript>> ScriptsDao::queryRows() const
{
    return {db_.worker(), {Table::scripts}, [](Connection &c) {
                std::vector<RawScript> out;
                for (const Row &row : c.query(R"(SELECT * FROM "scripts")"))
                    out.push_back(RawScript::read(row));
                return out;
            }};
}

Query<std::optional<RawScript>> ScriptsDao::getRow(std::int64_t id) const
{
    return {db_.worker(), {Table::scripts}, [id](Connection &c) -> std::optional<RawScript> {
                const auto rows = c.query(R"(SELECT * FROM "scripts" WHERE "id" = ?)", {SqlValue(id)});
                if (rows.empty())
                    return std::nullopt;
                return RawScript::read(rows.front());
            }};
}

void ScriptsDao::setAllWithBatch(Batch &batch, std::vector<Companion> scripts) const
{
    Filter filter = TableExt::keepIds(scripts);
    batch.add([scripts = std::move(scripts), filter = std::move(filter)](Session &s) {
        TableExt::setAll(s, Table::scripts, scripts, filter, false);
    });
}

Query<QList<models::Script>> ScriptsDao::query() const
{
    return queryRows().map([](const std::vector<RawScript> &rows) {
        QList<models::Script> out;
        for (const auto &row : rows)
            out.push_back(RawScriptExt::toScript(row));
        return out;
    });
}

Query<std::optional<models::Script>> ScriptsDao::get(std::int64_t id) const
{
    return getRow(id).map([](const std::optional<RawScript> &row) -> std::optional<models::Script> {
        if (!row)
            return std::nullopt;
        return RawScriptExt::toScript(*row);
    });
}

void ScriptsDao::setAllWithBatch(Batch &batch, const QList<models::Script> &scripts) const
{
    std::vector<Companion> rows;
    for (const auto &script : scripts)
        rows.push_back(ScriptsCompanionExt::toCompanion(script));
    setAllWithBatch(batch, std::move(rows));
}

}  // namespace quorvel::database
