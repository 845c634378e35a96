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
        for (const Companion &p : profiles)
            TableExt::put(s, p);
    });
}

}  // namespace quorvel::database
