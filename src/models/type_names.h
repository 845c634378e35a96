// Names of value types as the text forms of generic records show them
// ("Result<String>(...)", "VM2<bool, List<String>>(...)").
#pragma once

#include "models/value_support.h"

#include <QString>

#include <optional>

namespace quorvel::models {

template <typename T>
struct TypeName;

namespace detail {

template <typename T>
concept HasTypeNameSpecialisation = requires { TypeName<T>::get(); };

template <typename T>
concept PrintableRecord = std::is_default_constructible_v<T> && requires(const T &t) {
    { t.toString() } -> std::convertible_to<QString>;
};

} // namespace detail

// The name a type goes by in text forms. Records give their own name (the text
// before the parenthesis of their text form); anything unknown shows as "Object".
template <typename T>
QString typeNameOf()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (detail::HasTypeNameSpecialisation<U>) {
        return TypeName<U>::get();
    } else if constexpr (std::is_same_v<U, bool>) {
        return QStringLiteral("bool");
    } else if constexpr (std::is_enum_v<U> && ModelEnum<U>) {
        const auto name = EnumInfo<U>::typeName;
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    } else if constexpr (std::is_integral_v<U>) {
        return QStringLiteral("int");
    } else if constexpr (std::is_floating_point_v<U>) {
        return QStringLiteral("double");
    } else if constexpr (std::is_same_v<U, QString>) {
        return QStringLiteral("String");
    } else if constexpr (std::is_same_v<U, Json>) {
        return QStringLiteral("dynamic");
    } else if constexpr (std::is_same_v<U, QDateTime>) {
        return QStringLiteral("DateTime");
    } else if constexpr (detail::IsOptional<U>::value) {
        return typeNameOf<typename U::value_type>() + QLatin1Char('?');
    } else if constexpr (detail::IsQList<U>::value || detail::IsStdVector<U>::value) {
        return QStringLiteral("List<") + typeNameOf<typename U::value_type>() + QLatin1Char('>');
    } else if constexpr (detail::IsQSet<U>::value) {
        return QStringLiteral("Set<") + typeNameOf<typename U::value_type>() + QLatin1Char('>');
    } else if constexpr (detail::IsOrderedSet<U>::value) {
        return QStringLiteral("Set<") + typeNameOf<std::remove_cvref_t<decltype(*std::declval<U>().begin())>>()
            + QLatin1Char('>');
    } else if constexpr (detail::IsOrderedMap<U>::value) {
        using Entry = std::remove_cvref_t<decltype(*std::declval<U>().begin())>;
        return QStringLiteral("Map<") + typeNameOf<typename Entry::first_type>() + QStringLiteral(", ")
            + typeNameOf<typename Entry::second_type>() + QLatin1Char('>');
    } else if constexpr (detail::IsQtMap<U>::value) {
        return QStringLiteral("Map<") + typeNameOf<typename U::key_type>() + QStringLiteral(", ")
            + typeNameOf<typename U::mapped_type>() + QLatin1Char('>');
    } else if constexpr (detail::PrintableRecord<U>) {
        const QString text = U{}.toString();
        const auto paren = text.indexOf(QLatin1Char('('));
        return paren < 0 ? text : text.left(paren);
    } else {
        return QStringLiteral("Object");
    }
}

} // namespace quorvel::models
