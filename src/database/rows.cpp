#include "database/rows.h"
#include "models/type_traits.h"

#include <QHashFunctions>

#include <functional>

namespace quorvel::database {

using json = nlohmann::ordered_json;

namespace converters {

namespace {
[[noreturn]] void badText(const char *what, const std::string &text)
{
    throw SqlError(20 /* SQLITE_MISMATCH */, std::string("cannot read ") + what + " from " + text);
}

json parse(const char *what, const std::string &text)
{
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded())
        badText(what, text);
    return value;
}
}  // namespace

std::string stringListToText(const QStringList &list)
{
    json array = json::array();
    for (const QString &s : list)
        array.push_back(s.toStdString());
    return array.dump();
}

QStringList stringListFromText(const std::string &text)
{
    const json value = parse("a list of texts", text);
    if (!value.is_array())
        badText("a list of texts", text);
    QStringList list;
    for (const auto &item : value) {
        if (!item.is_string())
            badText("a list of texts", text);
        list.push_back(QString::fromStdString(item.get<std::string>()));
    }
    return list;
}

QStringList stringSetFromText(const std::string &text)
{
    QStringList set;
    for (const QString &s : stringListFromText(text)) {
        if (!set.contains(s))
            set.push_back(s);
    }
    return set;
}

std::string stringMapToText(const StringPairs &map)
{
    json object = json::object();
    for (const auto &[key, value] : map)
        object[key.toStdString()] = value.toStdString();
    return object.dump();
}

StringPairs stringMapFromText(const std::string &text)
{
    const json value = parse("a map of texts", text);
    if (!value.is_object())
        badText("a map of texts", text);
    StringPairs map;
    for (const auto &[key, item] : value.items()) {
        if (!item.is_string())
            badText("a map of texts", text);
        map.emplace_back(QString::fromStdString(key), QString::fromStdString(item.get<std::string>()));
    }
    return map;
}

std::string subscriptionToText(const StoredSubscriptionInfo &info)
{
    json object = json::object();
    object["upload"] = info.upload;
    object["download"] = info.download;
    object["total"] = info.total;
    object["expire"] = info.expire;
    return object.dump();
}

StoredSubscriptionInfo subscriptionFromText(const std::string &text)
{
    const json value = parse("subscription information", text);
    if (!value.is_object())
        badText("subscription information", text);
    auto field = [&](const char *key) -> std::int64_t {
        const auto it = value.find(key);
        if (it == value.end() || it->is_null())
            return 0;
        if (it->is_number_integer())
            return it->get<std::int64_t>();
        if (it->is_number_float()) {
            const double d = it->get<double>();
            // A number beyond the 64-bit range cannot be cut to an integer.
            if (!(d > -9.2e18 && d < 9.2e18))
                badText("subscription information", text);
            return static_cast<std::int64_t>(d);
        }
        badText("subscription information", text);
    };
    return {field("upload"), field("download"), field("total"), field("expire")};
}

std::int64_t dateTimeToSeconds(const QDateTime &dateTime)
{
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime dateTimeFromSeconds(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

}  // namespace converters

namespace {

using namespace converters;

/// Reads the columns of one table from a result row, each by SQL name under an
/// optional prefix, failing on NULL in a column the record needs.
class Reader {
public:
    Reader(const Row &row, std::string_view prefix, Table table) : row_(row), prefix_(prefix), table_(table) {}

    const SqlValue &value(std::string_view column) const
    {
        if (prefix_.empty())
            return row_.at(column);
        return row_.at(std::string(prefix_) + "." + std::string(column));
    }
    const SqlValue &required(std::string_view column) const
    {
        const SqlValue &v = value(column);
        if (v.isNull())
            throw SqlError(19 /* SQLITE_CONSTRAINT */, std::string(tableInfo(table_).name) + "." + std::string(column)
                                                           + " is NULL in a stored row");
        return v;
    }
    std::int64_t integer(std::string_view c) const { return required(c).integer(); }
    std::optional<std::int64_t> optInteger(std::string_view c) const
    {
        const SqlValue &v = value(c);
        return v.isNull() ? std::nullopt : std::optional(v.integer());
    }
    QString text(std::string_view c) const { return QString::fromStdString(required(c).text()); }
    std::optional<QString> optText(std::string_view c) const
    {
        const SqlValue &v = value(c);
        return v.isNull() ? std::nullopt : std::optional(QString::fromStdString(v.text()));
    }
    bool flag(std::string_view c) const { return integer(c) != 0; }
    std::optional<bool> optFlag(std::string_view c) const
    {
        const auto v = optInteger(c);
        return v ? std::optional(*v != 0) : std::nullopt;
    }
    QDateTime dateTime(std::string_view c) const { return dateTimeFromSeconds(integer(c)); }
    std::optional<QDateTime> optDateTime(std::string_view c) const
    {
        const auto v = optInteger(c);
        return v ? std::optional(dateTimeFromSeconds(*v)) : std::nullopt;
    }
    template <typename E>
    E enumValue(std::string_view c) const
    {
        const std::string &name = required(c).text();
        const auto value = models::enumFromName<E>(std::string_view(name));
        if (!value)
            throw SqlError(20 /* SQLITE_MISMATCH */, "unknown " + std::string(models::EnumInfo<E>::typeName)
                                                         + " name '" + name + "' in " + std::string(c));
        return *value;
    }
    template <typename E>
    std::optional<E> optEnum(std::string_view c) const
    {
        if (value(c).isNull())
            return std::nullopt;
        return enumValue<E>(c);
    }
    StringList optList(std::string_view c) const
    {
        const SqlValue &v = value(c);
        if (v.isNull())
            return nullptr;
        return std::make_shared<const QStringList>(stringListFromText(v.text()));
    }

private:
    const Row &row_;
    std::string_view prefix_;
    Table table_;
};

SqlValue text(const QString &s) { return SqlValue(s.toStdString()); }

json listJson(const StringList &l)
{
    if (!l)
        return nullptr;
    json a = json::array();
    for (const QString &s : *l)
        a.push_back(s.toStdString());
    return a;
}
std::int64_t msOf(const QDateTime &d)
{
    return d.toMSecsSinceEpoch();
}

std::string str(const QString &s) { return s.toStdString(); }
std::string str(std::int64_t v) { return std::to_string(v); }
std::string str(bool v) { return v ? "true" : "false"; }
std::string str(const QDateTime &d) { return d.toString(Qt::ISODateWithMs).toStdString(); }
std::string str(const StoredSubscriptionInfo &i)
{
    return "SubscriptionInfo(upload: " + std::to_string(i.upload) + ", download: " + std::to_string(i.download)
           + ", total: " + std::to_string(i.total) + ", expire: " + std::to_string(i.expire) + ")";
}
std::string str(const StringList &l) { return l ? stringListToText(*l) : "null"; }
std::string str(const StringMap &m) { return m ? stringMapToText(*m) : "null"; }
template <typename E>
    requires models::ModelEnum<E>
std::string str(E e)
{
    return models::enumText(e);
}
template <typename T>
std::string str(const std::optional<T> &v)
{
    return v ? str(*v) : "null";
}

/// Builds "Name(field: value, ...)".
class TextForm {
public:
    explicit TextForm(std::string_view name) : text_(std::string(name) + "(") {}
    template <typename T>
    TextForm &field(std::string_view name, const T &value)
    {
        if (!first_)
            text_ += ", ";
        first_ = false;
        text_ += std::string(name) + ": " + str(value);
        return *this;
    }
    std::string done() { return text_ + ")"; }

private:
    std::string text_;
    bool first_ = true;
};

void combine(std::size_t &seed, std::size_t h)
{
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
std::size_t h(const QString &s) { return qHash(s); }
std::size_t h(std::int64_t v) { return std::hash<std::int64_t>{}(v); }
std::size_t h(bool v) { return v ? 1231 : 1237; }
std::size_t h(const QDateTime &d) { return std::hash<qint64>{}(d.toMSecsSinceEpoch()); }
template <typename T>
std::size_t h(const std::shared_ptr<T> &p)
{
    return std::hash<const void *>{}(p.get());
}
std::size_t h(const StoredSubscriptionInfo &i)
{
    std::size_t s = 0;
    for (auto v : {i.upload, i.download, i.total, i.expire})
        combine(s, h(std::int64_t{v}));
    return s;
}
template <typename E>
    requires std::is_enum_v<E>
std::size_t h(E e)
{
    return std::hash<std::size_t>{}(static_cast<std::size_t>(e));
}
template <typename T>
std::size_t h(const std::optional<T> &v)
{
    return v ? h(*v) : 0x51ed27;
}
// ---- The row records, driven by their column lists ----

using traits::IsOptional;

SqlValue columnValue(std::int64_t v) { return SqlValue(v); }
SqlValue columnValue(bool v) { return SqlValue(v); }
SqlValue columnValue(const QString &v) { return text(v); }
SqlValue columnValue(const QDateTime &v) { return SqlValue(dateTimeToSeconds(v)); }
SqlValue columnValue(const StoredSubscriptionInfo &v) { return SqlValue(subscriptionToText(v)); }
template <typename E>
    requires models::ModelEnum<E>
SqlValue columnValue(E v)
{
    return SqlValue(std::string(models::enumName(v)));
}

json jsonValue(std::int64_t v) { return v; }
json jsonValue(bool v) { return v; }
json jsonValue(const QString &v) { return v.toStdString(); }
json jsonValue(const QDateTime &v) { return msOf(v); }
json jsonValue(const StoredSubscriptionInfo &v) { return json::parse(subscriptionToText(v)); }
json jsonValue(const StringList &v) { return listJson(v); }
json jsonValue(const StringMap &v) { return v ? json::parse(stringMapToText(*v)) : json(nullptr); }
template <typename E>
    requires models::ModelEnum<E>
json jsonValue(E v)
{
    return std::string(models::enumName(v));
}
template <typename T>
json jsonValue(const std::optional<T> &v)
{
    return v ? jsonValue(*v) : json(nullptr);
}

/// Sets the column. An absent optional (and a NULL list) is left out, or written
/// as NULL when every column is wanted; a set or map column is never NULL.
template <typename R, typename M>
void writeColumn(Companion &c, const RowColumn<R, M> &column, const M &v, bool everyColumn)
{
    if constexpr (std::is_same_v<M, StringList>) {
        if (column.listForm == ListColumn::set)
            c.set(column.sql, SqlValue(stringListToText(v ? *v : QStringList{})));
        else if (v)
            c.set(column.sql, SqlValue(stringListToText(*v)));
        else if (everyColumn)
            c.set(column.sql, SqlValue());
    } else if constexpr (std::is_same_v<M, StringMap>) {
        c.set(column.sql, SqlValue(stringMapToText(v ? *v : StringPairs{})));
    } else if constexpr (IsOptional<M>::value) {
        if (v)
            c.set(column.sql, columnValue(*v));
        else if (everyColumn)
            c.set(column.sql, SqlValue());
    } else {
        c.set(column.sql, columnValue(v));
    }
}

template <typename R, typename M>
M readColumn(const Reader &r, const RowColumn<R, M> &column)
{
    const std::string_view c = column.sql;
    if constexpr (std::is_same_v<M, std::int64_t>) {
        return r.integer(c);
    } else if constexpr (std::is_same_v<M, std::optional<std::int64_t>>) {
        return r.optInteger(c);
    } else if constexpr (std::is_same_v<M, QString>) {
        return r.text(c);
    } else if constexpr (std::is_same_v<M, std::optional<QString>>) {
        return r.optText(c);
    } else if constexpr (std::is_same_v<M, bool>) {
        return r.flag(c);
    } else if constexpr (std::is_same_v<M, std::optional<bool>>) {
        return r.optFlag(c);
    } else if constexpr (std::is_same_v<M, QDateTime>) {
        return r.dateTime(c);
    } else if constexpr (std::is_same_v<M, std::optional<QDateTime>>) {
        return r.optDateTime(c);
    } else if constexpr (models::ModelEnum<M>) {
        return r.template enumValue<M>(c);
    } else if constexpr (std::is_same_v<M, std::optional<StoredSubscriptionInfo>>) {
        const SqlValue &v = r.value(c);
        return v.isNull() ? M() : M(subscriptionFromText(v.text()));
    } else if constexpr (std::is_same_v<M, StringList>) {
        if (column.listForm == ListColumn::set)
            return std::make_shared<const QStringList>(stringSetFromText(r.required(c).text()));
        return r.optList(c);
    } else if constexpr (std::is_same_v<M, StringMap>) {
        return std::make_shared<const StringPairs>(stringMapFromText(r.required(c).text()));
    } else {
        static_assert(IsOptional<M>::value && models::ModelEnum<typename M::value_type>,
                      "no column reader for this member type");
        return r.template optEnum<typename M::value_type>(c);
    }
}

template <typename R>
Companion rowColumns(const R &row, bool everyColumn)
{
    Companion c(R::kTable);
    std::apply([&](const auto &...column) { (writeColumn(c, column, row.*(column.member), everyColumn), ...); },
               R::kColumns);
    return c;
}

template <typename R>
json rowJson(const R &row)
{
    json j = json::object();
    std::apply([&](const auto &...column) { ((j[std::string(column.key)] = jsonValue(row.*(column.member))), ...); },
               R::kColumns);
    return j;
}

template <typename R>
std::string rowText(const R &row)
{
    TextForm text(tableInfo(R::kTable).recordName);
    std::apply([&](const auto &...column) { (text.field(column.key, row.*(column.member)), ...); }, R::kColumns);
    return text.done();
}

template <typename R>
std::size_t rowHash(const R &row)
{
    std::size_t seed = 0;
    std::apply([&](const auto &...column) { (combine(seed, h(row.*(column.member))), ...); }, R::kColumns);
    return seed;
}

template <typename R>
R readRow(const Row &row, std::string_view prefix)
{
    const Reader r(row, prefix, R::kTable);
    R out;
    std::apply([&](const auto &...column) { ((out.*(column.member) = readColumn(r, column)), ...); }, R::kColumns);
    return out;
}

}  // namespace

QString linkKey(const std::optional<std::int64_t> &profileId, std::int64_t ruleId,
                const std::optional<models::RuleScene> &scene)
{
    QStringList parts;
    if (profileId)
        parts << QString::number(*profileId);
    parts << QString::number(ruleId);
    if (scene)
        parts << models::enumNameQ(*scene);
    return parts.join(QLatin1Char('_'));
}

#define QUORVEL_ROW_RECORD(R)                                                                                  \
    Companion R::toColumns() const { return rowColumns(*this, false); }                                       \
    Companion R::toAllColumns() const { return rowColumns(*this, true); }                                     \
    json R::toJson() const { return rowJson(*this); }                                                         \
    std::string R::toString() const { return rowText(*this); }                                               \
    R R::read(const Row &row, std::string_view prefix) { return readRow<R>(row, prefix); }

QUORVEL_ROW_RECORD(RawProfile)
QUORVEL_ROW_RECORD(RawScript)
QUORVEL_ROW_RECORD(RawRule)
QUORVEL_ROW_RECORD(RawProfileRuleLink)
QUORVEL_ROW_RECORD(RawProxyGroup)
QUORVEL_ROW_RECORD(IconRecord)

std::size_t RawProfile::hash() const { return rowHash(*this); }
std::size_t RawRule::hash() const { return rowHash(*this); }
std::size_t RawProfileRuleLink::hash() const { return rowHash(*this); }
std::size_t RawProxyGroup::hash() const { return rowHash(*this); }

#undef QUORVEL_ROW_RECORD

}  // namespace quorvel::database
