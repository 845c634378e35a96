// Shared machinery of the client's enumerations.
//
// Every enumeration of the data model is declared once, with its texts, by one
// of the macros at the end of this file; they write the scoped enum and the
// specialisation of `EnumInfo<E>` that lists, in index order, the value names
// and the JSON texts, and check the table at compile time (one text per value,
// no two alike, values numbered from 0 in order):
//
//   QUORVEL_ENUM(Mode, rule, global, direct)               JSON text = name
//   QUORVEL_ENUM_TEXTS(DnsMode, (normal, fakeIp), "normal", "fake-ip")
//   QUORVEL_ENUM_TABLE(E, (values...), texts...)           no JSON conversion
//
// A value named after a C++ keyword takes a trailing underscore that its name
// text leaves out (`delete_` is "delete").
//
// The helpers below are the only place that turns values into texts and back,
// so a new enumeration needs nothing but its declaration:
//
//   enumIndex(v)          position in declaration order (0-based)
//   enumName(v)           the value's name, e.g. "fakeIp"
//   enumText(v)           the text form used in logs, e.g. "DnsMode.fakeIp"
//   enumJson(v)           the JSON / stored text, e.g. "fake-ip"
//   enumValues<E>()       every value in index order
//   enumFromName<E>(s)    value by exact name, or none
//   enumFromJson<E>(s)    value by exact JSON text, or none
//   enumFromJsonOrThrow   value by JSON text, ReadError when unknown
//
// `QUORVEL_ENUM_JSON(E)` gives an enumeration nlohmann `to_json`/`from_json`
// (JSON text, never the integer); `qHash(E, seed)` lets values sit in QSet/QHash.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvel::models {

// Raised by every reader of stored or received JSON when a value cannot be read
// (wrong JSON type, unknown enum text, missing required key, number out of range).
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Specialised once per enumeration by the macros below. Members:
//   static constexpr std::string_view typeName;
//   static constexpr std::array<std::string_view, N> names;   // index order
//   static constexpr std::array<std::string_view, N> json;    // JSON texts, same order
template <typename E>
struct EnumInfo;

template <typename E>
concept ModelEnum = std::is_enum_v<E> && requires {
    EnumInfo<E>::typeName;
    EnumInfo<E>::names;
    EnumInfo<E>::json;
};

template <ModelEnum E>
[[nodiscard]] constexpr std::size_t enumCount() noexcept
{
    return EnumInfo<E>::names.size();
}

template <ModelEnum E>
[[nodiscard]] constexpr std::size_t enumIndex(E value) noexcept
{
    return static_cast<std::size_t>(value);
}

template <ModelEnum E>
[[nodiscard]] constexpr std::array<E, EnumInfo<E>::names.size()> enumValues() noexcept
{
    std::array<E, EnumInfo<E>::names.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<E>(i);
    return values;
}

// Out-of-range values (only reachable through a cast) give the empty text
// instead of reading past the table.
template <ModelEnum E>
[[nodiscard]] constexpr std::string_view enumName(E value) noexcept
{
    const auto i = enumIndex(value);
    return i < enumCount<E>() ? EnumInfo<E>::names[i] : std::string_view{};
}

template <ModelEnum E>
[[nodiscard]] constexpr std::string_view enumJson(E value) noexcept
{
    const auto i = enumIndex(value);
    return i < enumCount<E>() ? EnumInfo<E>::json[i] : std::string_view{};
}

template <ModelEnum E>
[[nodiscard]] std::string enumText(E value)
{
    std::string text{EnumInfo<E>::typeName};
    text += '.';
    text += enumName(value);
    return text;
}

template <ModelEnum E>
[[nodiscard]] QString enumNameQ(E value)
{
    const auto name = enumName(value);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

template <ModelEnum E>
[[nodiscard]] QString enumTextQ(E value)
{
    return QString::fromStdString(enumText(value));
}

template <ModelEnum E>
[[nodiscard]] constexpr std::optional<E> enumFromName(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < enumCount<E>(); ++i) {
        if (EnumInfo<E>::names[i] == name)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// (A template, so that a string literal picks the string_view overload.)
template <ModelEnum E, typename S>
    requires std::same_as<S, QString>
[[nodiscard]] std::optional<E> enumFromName(const S &name)
{
    return enumFromName<E>(std::string_view{name.toStdString()});
}

template <ModelEnum E>
[[nodiscard]] constexpr std::optional<E> enumFromJson(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < enumCount<E>(); ++i) {
        if (EnumInfo<E>::json[i] == text)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template <ModelEnum E>
[[nodiscard]] E enumFromJsonOrThrow(std::string_view text)
{
    if (const auto value = enumFromJson<E>(text))
        return *value;
    throw ReadError(std::string("unknown ") + std::string(EnumInfo<E>::typeName) + " value \"" + std::string(text) + "\"");
}

template <ModelEnum E>
[[nodiscard]] E enumFromNameOrThrow(std::string_view text)
{
    if (const auto value = enumFromName<E>(text))
        return *value;
    throw ReadError(std::string("unknown ") + std::string(EnumInfo<E>::typeName) + " name \"" + std::string(text) + "\"");
}

template <ModelEnum E>
[[nodiscard]] constexpr size_t qHash(E value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<std::underlying_type_t<E>>(value), seed);
}

} // namespace quorvel::models

// nlohmann conversions writing the JSON text of the table (never the index).
// Reading an unknown text, or anything but a string, raises ReadError.
// The functions are templates over the JSON type and take the concrete enum,
// which makes them win over nlohmann's built-in integer conversion of enums.
#define QUORVEL_ENUM_JSON(E)                                                          \
    template <typename BasicJsonType>                                                 \
    inline void to_json(BasicJsonType &j, const E &e)                                 \
    {                                                                                 \
        j = std::string(::quorvel::models::enumJson(e));                              \
    }                                                                                 \
    template <typename BasicJsonType>                                                 \
    inline void from_json(const BasicJsonType &j, E &e)                               \
    {                                                                                 \
        if (!j.is_string())                                                           \
            throw ::quorvel::models::ReadError(                                       \
                std::string(::quorvel::models::EnumInfo<E>::typeName) + " must be a string"); \
        e = ::quorvel::models::enumFromJsonOrThrow<E>(j.template get_ref<const std::string &>()); \
    }

namespace quorvel::models::detail {

// Reads the value list of an enumeration as the preprocessor spells it
// ("a, b, c"): how many values, and their names.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

constexpr std::size_t enumValueCount(std::string_view list)
{
    std::size_t count = 1;
    for (const char c : list)
        count += c == ',' ? 1 : 0;
    return count;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> enumValueNames(std::string_view list)
{
    std::array<std::string_view, N> names{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i) {
        std::size_t end = list.find(',', at);
        if (end == std::string_view::npos)
            end = list.size();
        std::size_t first = at;
        std::size_t last = end;
        while (first < last && isBlank(list[first]))
            ++first;
        while (last > first && isBlank(list[last - 1]))
            --last;
        if (last > first && list[last - 1] == '_')
            --last;  // keyword escape: delete_ is "delete"
        names[i] = list.substr(first, last - first);
        at = end + 1;
    }
    return names;
}

// Every value takes its index: an initialiser would break the index tables.
constexpr bool enumValuesPlain(std::string_view list)
{
    for (const char c : list) {
        if (!(c == ',' || c == '_' || isBlank(c) || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')
              || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

template <std::size_t N>
constexpr bool enumTextsUsable(const std::array<std::string_view, N> &texts, bool allowEmpty)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (texts[i].empty() && !allowEmpty)
            return false;
        for (std::size_t j = i + 1; j < N; ++j) {
            if (texts[i] == texts[j])
                return false;
        }
    }
    return true;
}

// The JSON texts: the names themselves, or one given text per value.
template <std::size_t N>
constexpr std::array<std::string_view, N> enumJsonTexts(const std::array<std::string_view, N> &names)
{
    return names;
}

template <std::size_t N, std::size_t M>
constexpr std::array<std::string_view, N> enumJsonTexts(const std::array<std::string_view, N> &,
                                                        const std::string_view (&texts)[M])
{
    static_assert(N == M, "an enumeration needs exactly one JSON text per value");
    std::array<std::string_view, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = texts[i];
    return out;
}

} // namespace quorvel::models::detail

#define QUORVEL_ENUM_UNPAREN(...) __VA_ARGS__
#define QUORVEL_ENUM_STRINGIFY(...) #__VA_ARGS__

// Declares `enum class E` with the parenthesised VALUES and its EnumInfo; the
// optional texts after VALUES are the JSON texts (else the names). Use inside
// namespace quorvel::models.
#define QUORVEL_ENUM_TABLE(E, VALUES, ...)                                                                     \
    enum class E { QUORVEL_ENUM_UNPAREN VALUES };                                                             \
    template <>                                                                                               \
    struct EnumInfo<E> {                                                                                      \
        static constexpr std::string_view typeName = #E;                                                      \
        static constexpr auto names = ::quorvel::models::detail::enumValueNames<                              \
            ::quorvel::models::detail::enumValueCount(QUORVEL_ENUM_STRINGIFY VALUES)>(QUORVEL_ENUM_STRINGIFY VALUES); \
        static constexpr auto json =                                                                          \
            ::quorvel::models::detail::enumJsonTexts(names __VA_OPT__(, {__VA_ARGS__}));                       \
        static_assert(::quorvel::models::detail::enumValuesPlain(QUORVEL_ENUM_STRINGIFY VALUES),              \
                      #E ": values are numbered by position and take no initialiser");                       \
        static_assert(::quorvel::models::detail::enumTextsUsable(names, false), #E ": names must differ");   \
        static_assert(::quorvel::models::detail::enumTextsUsable(json, true), #E ": JSON texts must differ"); \
    };

// An enumeration whose JSON texts are its names, with its JSON conversion.
#define QUORVEL_ENUM(E, ...)                                                                                   \
    QUORVEL_ENUM_TABLE(E, (__VA_ARGS__))                                                                      \
    QUORVEL_ENUM_JSON(E)

// An enumeration with its own JSON texts (one per value), with its JSON conversion.
#define QUORVEL_ENUM_TEXTS(E, VALUES, ...)                                                                     \
    QUORVEL_ENUM_TABLE(E, VALUES, __VA_ARGS__)                                                                \
    QUORVEL_ENUM_JSON(E)
