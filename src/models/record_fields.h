// One field list per record, driving everything that walks a record's fields:
// equality and hash, the text form, the JSON writer and the JSON reader.
//
//   struct Tun {
//       bool enable = false;
//       bool autoRoute = false;
//       QStringList dnsHijack{QStringLiteral("any:53")};
//
//       static constexpr std::string_view kJsonName = "tun";   // names the record in read errors
//       static constexpr auto kFields = std::tuple{
//           field("enable", &Tun::enable),
//           field("autoRoute", "auto-route", &Tun::autoRoute), // JSON key differs from the name
//           field("dnsHijack", "dns-hijack", &Tun::dnsHijack),
//       };
//       QUORVEL_FIELD_RECORD(Tun)
//       [[nodiscard]] QString toString() const { return recordText(*this); }
//   };
//   Tun Tun::fromJson(const Json &object) { return readRecord<Tun>(object); }
//   void to_json(Json &j, const Tun &value) { j = recordJson(value); }
//
// A new field is its member and one line in kFields. The list is in declaration
// order, which is also the order of the JSON keys, of the text form and of the
// reads (so the first fault reported is the same as before).
//
// Reading follows the stored-settings rules of the json namespace: an absent or
// null key keeps the field's default (taken from a default-made record); a
// present value is converted by the field's type (bool, integers, double, text,
// text list, text map, enumeration, optional of those, or a nested record with
// its own fromJson). A field can instead be `.required()` (absent is an error,
// "key: required") or read by its own function (`.readWith(fn)`), which is given
// the whole object, the key and the default.
#pragma once

#include "models/value_support.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quorvel::models {

template <typename R, typename M>
struct RecordField {
    using Record = R;
    using Member = M;
    // Reads the field from the record's JSON object (key and default given).
    using Reader = M (*)(const Json &object, std::string_view key, const M &fallback);

    std::string_view name; // the member's name, used by the text form
    std::string_view key;  // the JSON key
    M R::*member;
    Reader reader = nullptr;
    bool isRequired = false;

    [[nodiscard]] constexpr RecordField required() const
    {
        RecordField f = *this;
        f.isRequired = true;
        return f;
    }
    [[nodiscard]] constexpr RecordField readWith(Reader read) const
    {
        RecordField f = *this;
        f.reader = read;
        return f;
    }
};

template <typename R, typename M>
[[nodiscard]] constexpr RecordField<R, M> field(std::string_view name, M R::*member)
{
    return RecordField<R, M>{name, name, member};
}

template <typename R, typename M>
[[nodiscard]] constexpr RecordField<R, M> field(std::string_view name, std::string_view key, M R::*member)
{
    return RecordField<R, M>{name, key, member};
}

template <typename R>
concept FieldRecord = requires {
    R::kFields;
    { R::kTypeName } -> std::convertible_to<std::string_view>;
};

// The record's field values, as a tuple of references in list order.
template <typename R>
[[nodiscard]] auto fieldValues(const R &record)
{
    return unpackTuple(R::kFields, [&](const auto &...f) { return std::tie(record.*(f.member)...); });
}

// The field names / JSON keys in list order.
template <typename Fields>
[[nodiscard]] constexpr auto fieldNames(const Fields &fields)
{
    return unpackTuple(fields,
                       [](const auto &...f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; });
}

template <typename Fields>
[[nodiscard]] constexpr auto fieldKeys(const Fields &fields)
{
    return unpackTuple(fields,
                       [](const auto &...f) { return std::array<std::string_view, sizeof...(f)>{f.key...}; });
}

// The field names or JSON keys of a field-list record, computed where they are
// first read: the record's kJsonKeys and kFieldNames are empty views of these,
// so a file that includes a record's header without reading them does not
// evaluate them.
template <typename R>
inline constexpr auto kFieldKeysOf = fieldKeys(R::kFields);
template <typename R>
inline constexpr auto kFieldNamesOf = fieldNames(R::kFields);

template <typename R, bool Names>
struct FieldTextView {
    [[nodiscard]] static constexpr const auto &array()
    {
        if constexpr (Names)
            return kFieldNamesOf<R>;
        else
            return kFieldKeysOf<R>;
    }
    [[nodiscard]] constexpr auto begin() const { return array().begin(); }
    [[nodiscard]] constexpr auto end() const { return array().end(); }
    [[nodiscard]] constexpr std::size_t size() const { return array().size(); }
    [[nodiscard]] constexpr std::string_view operator[](std::size_t i) const { return array()[i]; }
};

namespace detail {

template <typename T>
concept HasFromJson = requires(const Json &j) {
    { T::fromJson(j) } -> std::same_as<T>;
};

template <typename M>
struct IsOptionalRecord : std::false_type {};
template <typename T>
struct IsOptionalRecord<std::optional<T>> : std::bool_constant<HasFromJson<T>> {};

// The field types read by their type alone; any other needs readWith().
template <typename M>
concept ReadableByType =
    std::is_same_v<M, bool> || std::is_same_v<M, qint64> || std::is_same_v<M, std::optional<qint64>>
    || std::is_same_v<M, double> || std::is_same_v<M, std::optional<double>> || std::is_same_v<M, QString>
    || std::is_same_v<M, std::optional<QString>> || std::is_same_v<M, QStringList> || std::is_same_v<M, StringMap>
    || std::is_same_v<M, QDateTime> || std::is_same_v<M, std::optional<QDateTime>> || ModelEnum<M>
    || HasFromJson<M> || IsOptionalRecord<M>::value;

// The value under `key` converted by the field's type; `fallback` when absent or null.
template <ReadableByType M>
M readFieldValue(const Json &object, std::string_view key, const M &fallback)
{
    using namespace json;
    if constexpr (std::is_same_v<M, bool>) {
        return readBool(object, key, fallback);
    } else if constexpr (std::is_same_v<M, qint64>) {
        return readInt(object, key, fallback);
    } else if constexpr (std::is_same_v<M, double>) {
        return readDouble(object, key, fallback);
    } else if constexpr (std::is_same_v<M, QString>) {
        return readString(object, key, fallback);
    } else if constexpr (std::is_same_v<M, QStringList>) {
        return readStringList(object, key, fallback);
    } else if constexpr (std::is_same_v<M, StringMap>) {
        return readStringMap(object, key, fallback);
    } else if constexpr (ModelEnum<M>) {
        return readEnum(object, key, fallback);
    } else {
        const Json *v = field(object, key);
        if (!v)
            return fallback;
        if constexpr (std::is_same_v<M, std::optional<qint64>>)
            return toInt(*v, key);
        else if constexpr (std::is_same_v<M, std::optional<double>>)
            return toDouble(*v, key);
        else if constexpr (std::is_same_v<M, std::optional<QString>>)
            return toQString(*v, key);
        else if constexpr (std::is_same_v<M, QDateTime> || std::is_same_v<M, std::optional<QDateTime>>)
            return toDateTime(*v, key);
        else if constexpr (HasFromJson<M>)
            return M::fromJson(*v);
        else
            return M::value_type::fromJson(*v);
    }
}

template <typename R>
constexpr bool everyFieldReadable()
{
    return unpackTuple(R::kFields, [](const auto &...f) {
        return ((ReadableByType<typename std::remove_cvref_t<decltype(f)>::Member> || f.reader != nullptr) && ...);
    });
}

template <typename R, typename M>
void readField(const Json &object, const RecordField<R, M> &f, const R &defaults, R &out)
{
    if (f.isRequired && !json::field(object, f.key))
        throw ReadError(std::string(f.key) + ": required");
    if (f.reader) {
        out.*(f.member) = f.reader(object, f.key, defaults.*(f.member));
    } else if constexpr (ReadableByType<M>) {
        out.*(f.member) = readFieldValue<M>(object, f.key, defaults.*(f.member));
    } else {
        throw std::logic_error("the record field " + std::string(f.name) + " has no reader");
    }
}

} // namespace detail

// Reader of a tolerant nested part: when present it must be an object, and any
// fault inside gives `safe`'s answer (by default the part's whole default)
// instead of failing the enclosing read.
template <typename M, M (*safe)(const Json &) noexcept = &json::readOrDefault<M>>
M readTolerantPart(const Json &object, std::string_view key, const M &fallback)
{
    const Json *v = json::field(object, key);
    return v ? safe(json::toObject(*v, key)) : fallback;
}

// Reads a record from its JSON object field by field (see the header comment);
// anything but an object is a ReadError naming the record's kJsonName.
template <typename R>
R readRecord(const Json &object)
{
    static_assert(detail::everyFieldReadable<R>(), "a field of this type needs its own reader (readWith)");
    json::toObject(object, R::kJsonName);
    const R defaults{};
    R out{};
    unpackTuple(R::kFields, [&](const auto &...f) { (detail::readField(object, f, defaults, out), ...); });
    return out;
}

// The JSON object of a record: every field under its key, in list order.
template <FieldRecord R>
Json recordJson(const R &record)
{
    Json object = Json::object();
    unpackTuple(R::kFields,
                [&](const auto &...f) { ((object[std::string(f.key)] = toJsonValue(record.*(f.member))), ...); });
    return object;
}

// "Type(name: value, ...)" over every field.
template <FieldRecord R>
QString recordText(const R &record)
{
    RecordText text(R::kTypeName);
    unpackTuple(R::kFields, [&](const auto &...f) { (text.add(f.name, record.*(f.member)), ...); });
    return text.str();
}

} // namespace quorvel::models

// The members every field-list record shares: its type name, its keys and field
// names, and fields() (the values in list order). fields() is a template so that
// its tuple of references is only made where it is used (equality, hash, the text
// form), not for every record of every header a file includes.
#define QUORVEL_FIELD_RECORD_MEMBERS(Type)                                                           \
    [[maybe_unused]] static constexpr std::string_view kTypeName = #Type;                                             \
    [[maybe_unused]] static constexpr ::quorvel::models::FieldTextView<Type, false> kJsonKeys{};                      \
    [[maybe_unused]] static constexpr ::quorvel::models::FieldTextView<Type, true> kFieldNames{};   \
    template <typename Self = Type>                                                                  \
    [[nodiscard]] auto fields() const                                                                \
    {                                                                                                \
        return ::quorvel::models::fieldValues(static_cast<const Self &>(*this));                     \
    }

// Those members, with equality and hash over the fields.
#define QUORVEL_FIELD_RECORD(Type)                                                                   \
    QUORVEL_FIELD_RECORD_MEMBERS(Type)                                                               \
    QUORVEL_VALUE_RECORD(Type)

// The same members with equality and hash defined once, in the record's .cpp
// file (QUORVEL_FIELD_RECORD_DEFINITIONS), instead of in every file that
// includes the header: instantiating them for every field of every record a
// header pulls in was a large part of the build's compile time. The record's
// text form is then declared in the header and defined in the .cpp file too
// (recordText(*this)).
#define QUORVEL_FIELD_RECORD_OUT_OF_LINE(Type)                                                       \
    QUORVEL_FIELD_RECORD_MEMBERS(Type)                                                               \
    bool operator==(const Type &other) const;                                                        \
    [[nodiscard]] size_t hashValue(size_t seed) const;                                              \
    friend size_t qHash(const Type &record, size_t seed = 0) { return record.hashValue(seed); }

// In the record's .cpp file: equality and hash of a QUORVEL_FIELD_RECORD_OUT_OF_LINE record.
#define QUORVEL_FIELD_RECORD_DEFINITIONS(Type)                                                       \
    bool Type::operator==(const Type &other) const                                                   \
    {                                                                                                \
        return this == &other || ::quorvel::models::valueEquals(fields(), other.fields());          \
    }                                                                                                \
    size_t Type::hashValue(size_t seed) const { return ::quorvel::models::recordHash(#Type, fields(), seed); }

// In the record's .cpp file: all of the above plus the text form over every field.
#define QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Type)                                             \
    QUORVEL_FIELD_RECORD_DEFINITIONS(Type)                                                           \
    QString Type::toString() const { return ::quorvel::models::recordText(*this); }
