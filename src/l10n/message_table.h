#pragma once

#include "l10n/plural_rules.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quorvel::l10n {

/// A text with the places where a message's one argument goes ("{value}" or "{count}").
class MessageTemplate
{
public:
    MessageTemplate() = default;
    explicit MessageTemplate(const QString &pattern);

    /// The pattern with `argument` inserted at each place, unchanged.
    [[nodiscard]] QString apply(const QString &argument) const;
    [[nodiscard]] bool hasPlaceholder() const { return m_pieces.size() > 1; }

private:
    // Literal pieces; an argument goes between each two neighbours.
    QStringList m_pieces;
};

/// One entry of a message table: a fixed text or a message function of one argument.
struct MessageEntry {
    enum class Kind { Fixed, Format, Plural };

    Kind kind = Kind::Fixed;
    QString text;                                  // Fixed
    MessageTemplate format;                        // Format
    std::map<PluralCategory, MessageTemplate> forms; // Plural
};

/// Raised for a data file that does not describe a message table.
class MessageTableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The messages of one language, read from its data file. Immutable once built.
class MessageTable
{
public:
    /// Reads a table from the JSON of a data file; throws MessageTableError when the file is
    /// not a table (bad JSON, an entry of unknown shape, a count message without an "other"
    /// form, keys out of order or repeated).
    static MessageTable fromJson(const QString &localeName, const QByteArray &json);

    [[nodiscard]] const QString &localeName() const { return m_localeName; }
    [[nodiscard]] const MessageEntry *find(const QString &key) const;
    /// Keys in table order.
    [[nodiscard]] const QStringList &keys() const { return m_keys; }

    /// A count message's text for `count`, with the form chosen under the plural rule of
    /// `ruleLocaleName`.
    [[nodiscard]] static QString applyCount(const MessageEntry &entry, double count,
                                            const QString &ruleLocaleName);
    /// The text form of a count: its decimal digits without grouping.
    [[nodiscard]] static QString countText(double count);

private:
    QString m_localeName;
    QStringList m_keys;
    std::vector<MessageEntry> m_entries;
    QHash<QString, std::size_t> m_index;
};

} // namespace quorvel::l10n
