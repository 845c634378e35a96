#pragma once

#include "database/database.h"
#include "database/rows.h"

namespace quorvel::database {

/// The icon URLs the client has used, the most recent `cap` of them.
class IconRecordsDao {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch

    IconRecordsDao(Database &db, int cap);

    /// Records one use of the URL now, then trims to the cap; one transaction.
    QFuture<void> put(QString url) const;
    /// Records the URL only when it is not stored yet (its time left alone otherwise).
    QFuture<void> putIfAbsent(QString url) const;
    /// Stored URLs containing the text (ASCII letters in either case), newest first.
    [[nodiscard]] Query<std::vector<IconRecord>> query(QString text) const;

    /// For tests: the time source of recorded uses.
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    Database &db_;
    int cap_;
    Clock clock_;
};

}  // namespace quorvel::database
