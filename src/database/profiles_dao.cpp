#include "database/profiles_dao.h"

namespace quorvel::database {


Query<std::vector<RawProfile>> ProfilesDao::queryRows() const
{
    return {db_.worker(), {Table::profiles}, [](Connection &c) {
                std::vector<RawProfile> out;
                for (const Row &row :
                     c.query(R"(SELECT * FROM "profiles" ORDER BY "order" IS NULL ASC, "order" ASC, "id" ASC)"))
                    out.push_back(RawProfile::read(row));
                return out;
            }};
}

Query<QList<models::Profile>> ProfilesDao::query() const
{
    return queryRows().map([](const std::vector<RawProfile> &rows) {
        QList<models::Profile> out;
        out.reserve(static_cast<qsizetype>(rows.size()));
        for (const auto &row : rows)
            out.push_back(RawProfilExt::toProfile(row));
        return out;
    });
}

namespace {
std::vector<Companion> indexed(const QList<models::Profile> &profiles)
{
    std::vector<Companion> rows;
    rows.reserve(static_cast<std::size_t>(profiles.size()));
    for (qsizetype i = 0; i < profiles.size(); ++i)
        rows.push_back(ProfilesCompanionExt::toCompanion(profiles[i], i));
    return rows;
}
}  // namespace

QFuture<void> ProfilesDao::setAll(const QList<models::Profile> &profiles) const
{
    return setAll(indexed(profiles));
}

void ProfilesDao::setAllWithBatch(Batch &batch, const QList<models::Profile> &profiles) const
{
    setAllWithBatch(batch, indexed(profiles));
}

QFuture<void> ProfilesDao::setAll(std::vector<Companion> profiles) const
{
    Batch batch;
    setAllWithBatch(batch, std::move(profiles));
    return db_.batch(std::move(batch));
}

void ProfilesDao::setAllWithBatch(Batch &batch, std::vector<Companion> profiles) const
{
    for (std::size_t i = 0; i < profiles.size(); ++i)
        profiles[i].set("order", SqlValue(static_cast<std::int64_t>(i)));
    Filter filter = TableExt::keepIds(profiles);
    batch.add([profiles = std::move(profiles), filter = std::move(filter)](Session &s) {
        TableExt::setAll(s, Table::profiles, profiles, filter, false);
    });
}

QFuture<void> ProfilesDao::putAll(std::vector<Companion> profiles) const
{
    Batch batch;
    putAllWithBatch(batch, std::move(profiles));
    return db_.batch(std::move(batch));
}

void ProfilesDao::putAllWithBatch(Batch &batch, std::vector<Companion> profiles) const
{
    batch.add([profiles = std::move(profiles)](Session &s) {
        TableExt::putAll(s, profiles);
    });
}

}  // namespace quorvel::database
