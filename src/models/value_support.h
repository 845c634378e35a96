// Shared building blocks of the value records: collections, equality and hash,
// JSON reading and writing, and the text form used in logs.
//
// How a record is written: one field list drives its equality, hash, text form
// and JSON forms (record_fields.h; config.h has many examples):
//   struct Tun {
//       bool enable = false;
//       QString device = QStringLiteral("Quorvel");
//       QStringList dnsHijack{QStringLiteral("any:53")};
//
//       static constexpr auto kFields = std::tuple{
//           field("enable", &Tun::enable), field("device", &Tun::device),
//           field("dnsHijack", "dns-hijack", &Tun::dnsHijack),
//       };
//       QUORVEL_FIELD_RECORD(Tun)
//       [[nodiscard]] QString toString() const { return recordText(*this); }
//   };
//
// Records are aggregates with default member initialisers, so construction with
// named arguments is a designated initialiser (`Tun{.enable = true}`), and a copy
// with changes is a copy followed by member assignment (nested records included).
// Nullable fields are std::optional; "none" is std::nullopt.
//
// Equality (valueEquals) is the value relation every record shares:
//   - doubles are equal when == holds or both are NaN (so a record equals itself);
//   - lists compare element by element in order;
//   - sets compare as sets and maps by key set and values, regardless of order;
//   - nested collections, optionals and records recurse; untyped JSON compares
//     deeply with objects regardless of key order and numbers by value.
// valueHash agrees with it: -0.0 and 0.0 hash alike, every NaN hashes alike, and
// sets and maps hash independently of their order.
//
// JSON helpers (namespace json) read with the stored-settings rules: an absent
// key and JSON null both mean "use the default"; booleans only from true/false;
// texts only from strings; integers from any JSON number with the fraction
// dropped toward zero, and a number outside the 64-bit range is a ReadError
// rather than undefined behaviour. Every failure throws ReadError.
#pragma once

#include "enum/enums.h"
#include "models/type_traits.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvel::models {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------
// Collections that keep insertion order for iteration and JSON writing while
// comparing as sets/maps (order never affects equality or hash).

// A map with insertion-ordered entries. Lookups are linear: these maps hold
// a handful of entries (group selections, hosts, DNS policies).
template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename QList<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const auto &e : entries)
            insert(e.first, e.second);
    }

    // Replaces the value of an existing key in place (its position stays).
    void insert(const K &key, const V &value)
    {
        if (const qsizetype at = indexOf(key); at >= 0) {
            m_entries[at].second = value;
            return;
        }
        m_entries.append(Entry{key, value});
        if (!m_index.isEmpty())
            m_index.insert(key, m_entries.size() - 1);
        else if (m_entries.size() >= kIndexFrom)
            rebuildIndex();
    }
    bool remove(const K &key)
    {
        const qsizetype at = indexOf(key);
        if (at < 0)
            return false;
        m_entries.removeAt(at);
        m_index.clear();
        if (m_entries.size() >= kIndexFrom)
            rebuildIndex();
        return true;
    }
    [[nodiscard]] const V *find(const K &key) const
    {
        const qsizetype at = indexOf(key);
        return at >= 0 ? &m_entries[at].second : nullptr;
    }
    [[nodiscard]] bool contains(const K &key) const { return find(key) != nullptr; }
    [[nodiscard]] std::optional<V> value(const K &key) const
    {
        if (const V *v = find(key))
            return *v;
        return std::nullopt;
    }
    [[nodiscard]] QList<K> keys() const
    {
        QList<K> out;
        out.reserve(m_entries.size());
        for (const auto &e : m_entries)
            out.append(e.first);
        return out;
    }
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] const_iterator begin() const { return m_entries.cbegin(); }
    [[nodiscard]] const_iterator end() const { return m_entries.cend(); }
    [[nodiscard]] const QList<Entry> &entries() const { return m_entries; }

    bool operator==(const OrderedMap &other) const;

private:
    // Small maps (most settings) search their few entries; large ones (a profile's
    // proxies, the delays of every proxy) keep a hash index, built eagerly so that
    // const lookups never write and a shared map stays safe to read from any thread.
    static constexpr qsizetype kIndexFrom = 16;

    [[nodiscard]] qsizetype indexOf(const K &key) const
    {
        if (!m_index.isEmpty())
            return m_index.value(key, -1);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first == key)
                return i;
        }
        return -1;
    }
    void rebuildIndex()
    {
        m_index.clear();
        m_index.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries[i].first, i);
    }

    QList<Entry> m_entries;
    QHash<K, qsizetype> m_index;
};

// A set with insertion-ordered elements (JSON writes it in that order).
template <typename T>
class OrderedSet {
public:
    using const_iterator = typename QList<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> values)
    {
        for (const auto &v : values)
            insert(v);
    }

    // Returns false when the value was already there.
    bool insert(const T &value)
    {
        if (m_values.contains(value))
            return false;
        m_values.append(value);
        return true;
    }
    bool remove(const T &value) { return m_values.removeOne(value); }
    [[nodiscard]] bool contains(const T &value) const { return m_values.contains(value); }
    [[nodiscard]] qsizetype size() const { return m_values.size(); }
    [[nodiscard]] bool isEmpty() const { return m_values.isEmpty(); }
    [[nodiscard]] const_iterator begin() const { return m_values.cbegin(); }
    [[nodiscard]] const_iterator end() const { return m_values.cend(); }
    [[nodiscard]] const QList<T> &values() const { return m_values; }

    bool operator==(const OrderedSet &other) const;

private:
    QList<T> m_values;
};

using StringMap = OrderedMap<QString, QString>;
using StringSet = OrderedSet<QString>;

// ---------------------------------------------------------------------------
// Equality

namespace detail {

using traits::Bare;
using traits::IsDuration;
using traits::IsOptional;
using traits::IsOrderedMap;
using traits::IsOrderedSet;
using traits::IsQList;
using traits::IsQSet;
using traits::IsQtMap;
using traits::IsStdVector;
using traits::IsTuple;

} // namespace detail

bool jsonEquals(const Json &a, const Json &b);
size_t jsonHash(const Json &value, size_t seed = 0);

// Numerically equal (so 0.0 equals -0.0) or the identical bit pattern (so a
// NaN equals the same NaN).
inline bool doubleEquals(double a, double b) noexcept
{
    return a == b || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <typename T>
bool valueEquals(const T &a, const T &b);

namespace detail {

template <typename Tuple, typename F, std::size_t... I>
constexpr decltype(auto) unpackTupleAt(const Tuple &tuple, F &&f, std::index_sequence<I...>)
{
    return std::forward<F>(f)(std::get<I>(tuple)...);
}

} // namespace detail

// std::apply over a tuple's elements, without std::apply's noexcept clause:
// that asks is_nothrow_invocable of the callable with every
// element type, and the record headers' field lists (tuples of 10-40 fields,
// unpacked in every file that includes them) spent several CPU seconds per
// file on those traits alone.
template <typename Tuple, typename F>
constexpr decltype(auto) unpackTuple(const Tuple &tuple, F &&f)
{
    return detail::unpackTupleAt(tuple, std::forward<F>(f), std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

namespace detail {

template <typename Tuple, std::size_t... I>
bool tupleEquals(const Tuple &a, const Tuple &b, std::index_sequence<I...>)
{
    return (valueEquals(std::get<I>(a), std::get<I>(b)) && ...);
}

template <typename Seq>
bool sequenceEquals(const Seq &a, const Seq &b)
{
    if (a.size() != b.size())
        return false;
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
        if (!valueEquals(*ia, *ib))
            return false;
    }
    return true;
}

// Elements are matched by valueEquals, so sets of doubles or records work too.
template <typename Set, typename T>
bool containsEqual(const Set &set, const T &x)
{
    for (const auto &y : set) {
        if (valueEquals(x, y))
            return true;
    }
    return false;
}

template <typename Set>
bool setEquals(const Set &a, const Set &b)
{
    if (a.size() != b.size())
        return false;
    for (const auto &x : a) {
        if (!containsEqual(b, x))
            return false;
    }
    return true;
}

} // namespace detail

template <typename T>
bool valueEquals(const T &a, const T &b)
{
    using U = detail::Bare<T>;
    if constexpr (std::is_floating_point_v<U>) {
        return doubleEquals(static_cast<double>(a), static_cast<double>(b));
    } else if constexpr (std::is_same_v<U, Json>) {
        return jsonEquals(a, b);
    } else if constexpr (std::is_same_v<U, QDateTime>) {
        // the same instant and the same kind of zone
        if (a.isValid() != b.isValid())
            return false;
        return !a.isValid() || (a == b && a.timeSpec() == b.timeSpec());
    } else if constexpr (detail::IsTuple<U>::value) {
        return detail::tupleEquals(a, b, std::make_index_sequence<std::tuple_size_v<U>>{});
    } else if constexpr (detail::IsOptional<U>::value) {
        if (a.has_value() != b.has_value())
            return false;
        return !a.has_value() || valueEquals(*a, *b);
    } else if constexpr (detail::IsQList<U>::value || detail::IsStdVector<U>::value) {
        return detail::sequenceEquals(a, b);
    } else if constexpr (detail::IsQSet<U>::value) {
        if (a.size() != b.size())
            return false;
        // A hash lookup decides almost every element; the linear scan is only
        // reached for elements whose == is stricter than valueEquals (NaN).
        for (const auto &x : a) {
            if (!b.contains(x) && !detail::containsEqual(b, x))
                return false;
        }
        return true;
    } else if constexpr (detail::IsOrderedSet<U>::value) {
        return detail::setEquals(a.values(), b.values());
    } else if constexpr (detail::IsOrderedMap<U>::value) {
        if (a.size() != b.size())
            return false;
        for (const auto &e : a) {
            const auto *v = b.find(e.first);
            if (v == nullptr || !valueEquals(e.second, *v))
                return false;
        }
        return true;
    } else if constexpr (detail::IsQtMap<U>::value) {
        if (a.size() != b.size())
            return false;
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            const auto other = b.constFind(it.key());
            if (other == b.cend() || !valueEquals(it.value(), other.value()))
                return false;
        }
        return true;
    } else {
        return a == b;
    }
}

template <typename K, typename V>
bool OrderedMap<K, V>::operator==(const OrderedMap &other) const
{
    return valueEquals(*this, other);
}

template <typename T>
bool OrderedSet<T>::operator==(const OrderedSet &other) const
{
    return valueEquals(*this, other);
}

// ---------------------------------------------------------------------------
// Hash

inline size_t hashCombine(size_t seed, size_t value) noexcept
{
    // boost::hash_combine's mixing step, widened to size_t
    return seed ^ (value + size_t(0x9e3779b97f4a7c15ULL) + (seed << 6) + (seed >> 2));
}

inline size_t doubleHash(double value, size_t seed = 0) noexcept
{
    if (value == 0.0)
        value = 0.0; // -0.0 equals 0.0, so they must hash alike
    return hashCombine(seed, ::qHash(std::bit_cast<std::uint64_t>(value), 0));
}

template <typename T>
size_t valueHash(const T &value, size_t seed = 0);

namespace detail {

template <typename Tuple, std::size_t... I>
size_t tupleHash(const Tuple &t, size_t seed, std::index_sequence<I...>)
{
    ((seed = hashCombine(seed, valueHash(std::get<I>(t)))), ...);
    return seed;
}

template <typename T>
concept HasQHash = requires(const T &v) {
    { qHash(v, size_t(0)) } -> std::convertible_to<size_t>;
};

} // namespace detail

template <typename T>
size_t valueHash(const T &value, size_t seed)
{
    using U = detail::Bare<T>;
    if constexpr (std::is_floating_point_v<U>) {
        return doubleHash(static_cast<double>(value), seed);
    } else if constexpr (std::is_same_v<U, bool>) {
        return hashCombine(seed, value ? 1u : 2u);
    } else if constexpr (std::is_enum_v<U>) {
        return hashCombine(seed, static_cast<size_t>(value) + 17u);
    } else if constexpr (std::is_integral_v<U>) {
        return hashCombine(seed, ::qHash(static_cast<qint64>(value), 0));
    } else if constexpr (std::is_same_v<U, Json>) {
        return jsonHash(value, seed);
    } else if constexpr (std::is_same_v<U, QDateTime>) {
        return hashCombine(seed, value.isValid() ? ::qHash(value.toMSecsSinceEpoch(), 0) : 0u);
    } else if constexpr (detail::IsDuration<U>::value) {
        return hashCombine(seed, ::qHash(static_cast<qint64>(value.count()), 0));
    } else if constexpr (detail::IsTuple<U>::value) {
        return detail::tupleHash(value, seed, std::make_index_sequence<std::tuple_size_v<U>>{});
    } else if constexpr (detail::IsOptional<U>::value) {
        return value.has_value() ? hashCombine(seed, valueHash(*value, 1)) : hashCombine(seed, 0);
    } else if constexpr (detail::IsQList<U>::value || detail::IsStdVector<U>::value) {
        size_t h = 0x4c495354u; // in order
        for (const auto &e : value)
            h = hashCombine(h, valueHash(e));
        return hashCombine(seed, h);
    } else if constexpr (detail::IsQSet<U>::value || detail::IsOrderedSet<U>::value) {
        size_t h = 0x534554u; // order-independent sum
        for (const auto &e : value)
            h += valueHash(e);
        return hashCombine(seed, h);
    } else if constexpr (detail::IsOrderedMap<U>::value) {
        size_t h = 0x4d4150u;
        for (const auto &e : value)
            h += hashCombine(valueHash(e.first), valueHash(e.second));
        return hashCombine(seed, h);
    } else if constexpr (detail::IsQtMap<U>::value) {
        size_t h = 0x4d4150u;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            h += hashCombine(valueHash(it.key()), valueHash(it.value()));
        return hashCombine(seed, h);
    } else {
        static_assert(detail::HasQHash<U>, "valueHash: type needs a qHash(const T&, size_t) overload");
        return hashCombine(seed, qHash(value, size_t(0)));
    }
}

// Hash of a record: its type name, then every field in declaration order.
template <typename Tuple>
size_t recordHash(std::string_view typeName, const Tuple &fields, size_t seed = 0)
{
    const size_t typeSeed = ::qHash(QByteArrayView(typeName.data(), qsizetype(typeName.size())), 0);
    return valueHash(fields, hashCombine(seed, typeSeed));
}

template <typename K, typename V>
size_t qHash(const OrderedMap<K, V> &map, size_t seed = 0)
{
    return valueHash(map, seed);
}

template <typename T>
size_t qHash(const OrderedSet<T> &set, size_t seed = 0)
{
    return valueHash(set, seed);
}

// ---------------------------------------------------------------------------
// Text form (logs and diagnostics only; nothing parses it)

QString textOf(const QString &value);
QString textOf(bool value);
QString textOf(double value);
QString textOf(const QDateTime &value);
QString textOf(const Json &value);
QString textOf(std::chrono::microseconds value);

template <typename T>
QString textOf(const T &value)
{
    using U = detail::Bare<T>;
    if constexpr (std::is_enum_v<U> && ModelEnum<U>) {
        return enumTextQ(value);
    } else if constexpr (std::is_integral_v<U>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        return textOf(static_cast<double>(value));
    } else if constexpr (detail::IsDuration<U>::value) {
        return textOf(std::chrono::duration_cast<std::chrono::microseconds>(value));
    } else if constexpr (detail::IsOptional<U>::value) {
        return value.has_value() ? textOf(*value) : QStringLiteral("null");
    } else if constexpr (detail::IsQList<U>::value || detail::IsStdVector<U>::value) {
        QStringList parts;
        for (const auto &e : value)
            parts.append(textOf(e));
        return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
    } else if constexpr (detail::IsQSet<U>::value || detail::IsOrderedSet<U>::value) {
        QStringList parts;
        for (const auto &e : value)
            parts.append(textOf(e));
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    } else if constexpr (detail::IsOrderedMap<U>::value) {
        QStringList parts;
        for (const auto &e : value)
            parts.append(textOf(e.first) + QLatin1String(": ") + textOf(e.second));
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    } else if constexpr (detail::IsQtMap<U>::value) {
        QStringList parts;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            parts.append(textOf(it.key()) + QLatin1String(": ") + textOf(it.value()));
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    } else {
        return value.toString(); // records
    }
}

// Builds "Name(a: 1, b: text)".
class RecordText {
public:
    explicit RecordText(std::string_view name);
    template <typename T>
    RecordText &add(std::string_view field, const T &value)
    {
        return addText(field, textOf(value));
    }
    RecordText &addText(std::string_view field, const QString &text);
    [[nodiscard]] QString str() const;

private:
    QString m_text;
    bool m_first = true;
};

// A password shows only whether it is set. Addresses go through
// common::redactUrl (common/redact.h), the one redaction of URLs.
QString redactSecret(const QString &secret);

// ---------------------------------------------------------------------------
// JSON writing

template <typename T>
Json toJsonValue(const T &value);

Json toJsonValue(const QString &value);
Json toJsonValue(const QDateTime &value); // ISO 8601 text; invalid writes null

template <typename T>
Json toJsonValue(const T &value)
{
    using U = detail::Bare<T>;
    if constexpr (std::is_same_v<U, Json>) {
        return value;
    } else if constexpr (std::is_same_v<U, bool> || std::is_arithmetic_v<U>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<U>) {
        Json j;
        to_json(j, value);
        return j;
    } else if constexpr (detail::IsDuration<U>::value) {
        // durations travel as whole microseconds
        return Json(static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::microseconds>(value).count()));
    } else if constexpr (detail::IsOptional<U>::value) {
        return value.has_value() ? toJsonValue(*value) : Json(nullptr);
    } else if constexpr (detail::IsQList<U>::value || detail::IsStdVector<U>::value || detail::IsQSet<U>::value
                         || detail::IsOrderedSet<U>::value) {
        Json array = Json::array();
        for (const auto &e : value)
            array.push_back(toJsonValue(e));
        return array;
    } else if constexpr (detail::IsOrderedMap<U>::value) {
        Json object = Json::object();
        for (const auto &e : value)
            object[e.first.toStdString()] = toJsonValue(e.second);
        return object;
    } else {
        Json j;
        to_json(j, value); // records
        return j;
    }
}

// ---------------------------------------------------------------------------
// Whole-record helpers driven by a record's field list.
//
// Over the field values and names a field list gives (`fields()`, `kFieldNames`,
// `kJsonKeys`); records whose type name carries type arguments, and so have no
// fixed kTypeName for the field-list forms, use these two directly.
//

template <typename Names, typename Tuple>
QString recordText(std::string_view typeName, const Names &names, const Tuple &fields)
{
    static_assert(std::tuple_size_v<Names> == std::tuple_size_v<Tuple>, "one name per field");
    RecordText text(typeName);
    unpackTuple(fields, [&](const auto &...value) {
        std::size_t i = 0;
        (text.add(names[i++], value), ...);
    });
    return text.str();
}

template <typename Keys, typename Tuple>
Json recordJson(const Keys &keys, const Tuple &fields)
{
    static_assert(std::tuple_size_v<Keys> == std::tuple_size_v<Tuple>, "one key per field");
    Json object = Json::object();
    unpackTuple(fields, [&](const auto &...value) {
        std::size_t i = 0;
        ((object[std::string(keys[i++])] = toJsonValue(value)), ...);
    });
    return object;
}

// Equality and hash members of a record whose fields() lists every field.
#define QUORVEL_VALUE_RECORD(Type)                                                   \
    bool operator==(const Type &other) const                                         \
    {                                                                                \
        return this == &other || ::quorvel::models::valueEquals(fields(), other.fields()); \
    }                                                                                \
    friend size_t qHash(const Type &record, size_t seed = 0)                         \
    {                                                                                \
        return ::quorvel::models::recordHash(#Type, record.fields(), seed);          \
    }

// ---------------------------------------------------------------------------
// JSON reading

namespace json {

// A tolerant part of the settings: absent (null) or unreadable gives the record's
// default instead of failing the whole read.
template <typename R>
R readOrDefault(const Json &value) noexcept
{
    try {
        return value.is_null() ? R{} : R::fromJson(value);
    } catch (...) {
        return R{};
    }
}

// The value under `key`, or nullptr when the key is absent or holds null.
// `object` must be a JSON object (ReadError otherwise).
const Json *field(const Json &object, std::string_view key);

// Value conversions; each throws ReadError naming `what` on a wrong type.
bool toBool(const Json &value, std::string_view what);
qint64 toInt(const Json &value, std::string_view what); // fraction dropped, range-checked
int toInt32(const Json &value, std::string_view what); // as toInt, within 32 bits
double toDouble(const Json &value, std::string_view what);
QString toQString(const Json &value, std::string_view what);
QStringList toStringList(const Json &value, std::string_view what);
StringMap toStringMap(const Json &value, std::string_view what);
const Json &toObject(const Json &value, std::string_view what);
QDateTime toDateTime(const Json &value, std::string_view what); // ISO 8601 text

template <ModelEnum E>
E toEnum(const Json &value, std::string_view what)
{
    if (!value.is_string())
        throw ReadError(std::string(what) + ": expected a string");
    return enumFromJsonOrThrow<E>(value.get_ref<const std::string &>());
}

// Keyed readers: default when absent or null, else the conversion above.
bool readBool(const Json &object, std::string_view key, bool fallback);
qint64 readInt(const Json &object, std::string_view key, qint64 fallback);
std::optional<qint64> readOptInt(const Json &object, std::string_view key);
double readDouble(const Json &object, std::string_view key, double fallback);
std::optional<double> readOptDouble(const Json &object, std::string_view key);
QString readString(const Json &object, std::string_view key, const QString &fallback);
std::optional<QString> readOptString(const Json &object, std::string_view key);
QString requireString(const Json &object, std::string_view key); // absent is an error
QStringList readStringList(const Json &object, std::string_view key, const QStringList &fallback);
StringMap readStringMap(const Json &object, std::string_view key, const StringMap &fallback);

template <ModelEnum E>
E readEnum(const Json &object, std::string_view key, E fallback)
{
    const Json *v = field(object, key);
    return v ? toEnum<E>(*v, key) : fallback;
}

} // namespace json

} // namespace quorvel::models
