#include "l10n/message_table.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>

namespace quorvel::l10n {

namespace {

const QString kValuePlaceholder = QStringLiteral("{value}");
const QString kCountPlaceholder = QStringLiteral("{count}");

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

MessageEntry parseEntry(const QString &key, const nlohmann::ordered_json &value)
{
    MessageEntry entry;
    if (value.is_string()) {
        entry.kind = MessageEntry::Kind::Fixed;
        entry.text = fromUtf8(value.get<std::string>());
        return entry;
    }
    if (!value.is_object() || value.size() != 1)
        throw MessageTableError("entry \"" + key.toStdString() + "\" is neither a text nor a message");
    if (const auto format = value.find("format"); format != value.end() && format->is_string()) {
        entry.kind = MessageEntry::Kind::Format;
        entry.format = MessageTemplate(fromUtf8(format->get<std::string>()));
        if (!entry.format.hasPlaceholder())
            throw MessageTableError("message \"" + key.toStdString() + "\" has no place for its argument");
        return entry;
    }
    const auto plural = value.find("plural");
    if (plural == value.end() || !plural->is_object())
        throw MessageTableError("entry \"" + key.toStdString() + "\" has an unknown shape");
    entry.kind = MessageEntry::Kind::Plural;
    for (const auto &[name, form] : plural->items()) {
        const auto category = pluralCategoryFromName(fromUtf8(name));
        if (!category || !form.is_string())
            throw MessageTableError("count message \"" + key.toStdString() + "\" has a bad form \"" + name + "\"");
        entry.forms[*category] = MessageTemplate(fromUtf8(form.get<std::string>()));
    }
    if (!entry.forms.contains(PluralCategory::Other))
        throw MessageTableError("count message \"" + key.toStdString() + "\" has no \"other\" form");
    return entry;
}

const MessageTemplate &formFor(const MessageEntry &entry, PluralCategory category)
{
    const auto pick = [&](std::initializer_list<PluralCategory> order) -> const MessageTemplate & {
        for (PluralCategory c : order) {
            if (const auto it = entry.forms.find(c); it != entry.forms.end())
                return it->second;
        }
        return entry.forms.at(PluralCategory::Other);
    };
    switch (category) {
    case PluralCategory::Zero: return pick({PluralCategory::Zero});
    case PluralCategory::One: return pick({PluralCategory::One});
    case PluralCategory::Two: return pick({PluralCategory::Two, PluralCategory::Few});
    case PluralCategory::Few: return pick({PluralCategory::Few});
    case PluralCategory::Many: return pick({PluralCategory::Many});
    case PluralCategory::Other: break;
    }
    return entry.forms.at(PluralCategory::Other);
}

} // namespace

MessageTemplate::MessageTemplate(const QString &pattern)
{
    // Split on either placeholder; the two name the same single argument.
    QString literal;
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(kValuePlaceholder) || rest.startsWith(kCountPlaceholder)) {
            m_pieces.append(literal);
            literal.clear();
            i += rest.startsWith(kValuePlaceholder) ? kValuePlaceholder.size() : kCountPlaceholder.size();
            continue;
        }
        literal.append(pattern.at(i));
        ++i;
    }
    m_pieces.append(literal);
}

QString MessageTemplate::apply(const QString &argument) const
{
    return m_pieces.join(argument);
}

MessageTable MessageTable::fromJson(const QString &localeName, const QByteArray &json)
{
    // ordered_json keeps the last of two equal keys silently; a repeated key is a slip that
    // would hide a text, so it is caught while parsing.
    std::set<std::string> topLevelKeys;
    bool repeatedKey = false;
    const nlohmann::ordered_json::parser_callback_t noteKeys =
        [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json &parsed) {
            if (depth == 1 && event == nlohmann::ordered_json::parse_event_t::key && parsed.is_string())
                repeatedKey = !topLevelKeys.insert(parsed.get<std::string>()).second || repeatedKey;
            return true;
        };
    const auto document = nlohmann::ordered_json::parse(json.constBegin(), json.constEnd(), noteKeys, false);
    if (repeatedKey)
        throw MessageTableError("the table of \"" + localeName.toStdString() + "\" repeats a key");
    if (document.is_discarded() || !document.is_object())
        throw MessageTableError("the table of \"" + localeName.toStdString() + "\" is not a JSON object");
    MessageTable table;
    table.m_localeName = localeName;
    table.m_entries.reserve(document.size());
    for (const auto &[rawKey, value] : document.items()) {
        const QString key = fromUtf8(rawKey);
        // Tables keep their keys in ascending order of character codes; a key out of order
        // is almost always a merge slip that would also hide a duplicate.
        if (!table.m_keys.isEmpty() && !(table.m_keys.constLast() < key))
            throw MessageTableError("key \"" + rawKey + "\" is out of order or repeated in \"" + localeName.toStdString() + "\"");
        table.m_index.insert(key, table.m_entries.size());
        table.m_entries.push_back(parseEntry(key, value));
        table.m_keys.append(key);
    }
    return table;
}

const MessageEntry *MessageTable::find(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? nullptr : &m_entries[*it];
}

QString MessageTable::countText(double count)
{
    if (std::isfinite(count) && count == std::trunc(count) && std::fabs(count) < 9.0e15)
        return QString::number(static_cast<qint64>(count));
    return QString::number(count, 'g', 17);
}

QString MessageTable::applyCount(const MessageEntry &entry, double count, const QString &ruleLocaleName)
{
    const QString digits = countText(count);
    // Exact 0, 1 and 2 take their own forms where the message has them, before the rule.
    static constexpr std::pair<double, PluralCategory> exact[] = {
        {0.0, PluralCategory::Zero}, {1.0, PluralCategory::One}, {2.0, PluralCategory::Two}};
    for (const auto &[number, category] : exact) {
        if (count == number) {
            if (const auto it = entry.forms.find(category); it != entry.forms.end())
                return it->second.apply(digits);
        }
    }
    return formFor(entry, pluralCategory(ruleLocaleName, count)).apply(digits);
}

} // namespace quorvel::l10n
