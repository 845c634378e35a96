// Shared machinery of the client's enumerations.
//
// Every enumeration of the data model is a scoped enum with a specialisation of
// `EnumInfo<E>` that lists, in index order, the value names and the JSON texts.
// The helpers below are the only place that turns values into texts and back,
// so a new enumeration needs nothing but its table:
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

// Specialised once per enumeration (see enums.h). Members:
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
