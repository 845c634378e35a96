#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::common {

/// Fractional order keys: texts whose plain character order is the order the
/// user gave a list, so one item can move without re-keying the others.
/// Every failure throws std::invalid_argument with a readable message.
class Indexing
{
public:
    Indexing() = delete;

    /// A key strictly between a and b; below b without a, above a without b,
    /// "a0" without both.
    [[nodiscard]] static QString generateKeyBetween(const std::optional<QString> &a,
                                                    const std::optional<QString> &b);

    /// n ascending keys starting at "a0", for re-keying a whole list.
    [[nodiscard]] static QList<QString> generateNKeysBetween(int n);
};

} // namespace quorvel::common
