// When a provider's new value counts as a change. Records, numbers, texts and
// optionals compare with `==`; Qt containers compare by identity (the same
// shared buffer), so a writer publishes a change by assigning a new list.
#pragma once

#include "models/type_traits.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>

namespace quorvel::state {

/// True when the two values are equal, that is when watchers need not hear of it.
template <typename T>
using EqFn = std::function<bool(const T &, const T &)>;

namespace detail {

using traits::IsOptional;
using traits::IsQSet;

template <typename T>
struct IsIdentityCompared : std::bool_constant<traits::IsQList<T>::value || traits::IsQtMap<T>::value> {};

template <typename T>
concept HasIsSameAs = requires(const T &a) {
    { a.isSameAs(a) } -> std::convertible_to<bool>;
};

} // namespace detail

/// The comparison a provider of type T uses unless it names its own.
template <typename T>
bool defaultEquals(const T &a, const T &b)
{
    if constexpr (std::is_same_v<T, QStringList>) {
        return a.isSharedWith(b);
    } else if constexpr (detail::IsQSet<T>::value) {
        // QSet hides its hash; iterators carry the shared buffer they walk.
        return a.constBegin() == b.constBegin();
    } else if constexpr (detail::IsIdentityCompared<T>::value) {
        return a.isSharedWith(b);
    } else if constexpr (detail::HasIsSameAs<T>) {
        return a.isSameAs(b);
    } else {
        return a == b;
    }
}

template <typename T>
EqFn<T> defaultEq()
{
    return [](const T &a, const T &b) { return defaultEquals(a, b); };
}

/// Value equality, for the lists that must compare element by element.
template <typename T>
EqFn<T> valueEq()
{
    return [](const T &a, const T &b) { return a == b; };
}

/// A change on every assignment: for states without a meaningful equality.
template <typename T>
EqFn<T> neverEq()
{
    return [](const T &, const T &) { return false; };
}

// ---------------------------------------------------------------------------
// Family arguments: hashed with qHash where there is one, printed with their
// own text form.

namespace detail {

template <typename A>
concept HasQHash = requires(const A &a) {
    { qHash(a, std::size_t(0)) } -> std::convertible_to<std::size_t>;
};
template <typename A>
concept HasCustomText = requires(const A &a) {
    { stateArgText(a) } -> std::convertible_to<QString>;
};

} // namespace detail

template <typename A>
std::size_t argHash(const A &a)
{
    using ::qHash;
    if constexpr (detail::IsOptional<A>::value) {
        return a ? argHash(*a) * 31 + 1 : 0;
    } else if constexpr (requires { a.first; a.second; }) {
        return argHash(a.first) * 1000003u ^ argHash(a.second);
    } else if constexpr (std::is_enum_v<A>) {
        return std::hash<std::underlying_type_t<A>>{}(static_cast<std::underlying_type_t<A>>(a));
    } else if constexpr (detail::HasQHash<A>) {
        return qHash(a, std::size_t(0));
    } else if constexpr (requires { std::hash<A>{}(a); }) {
        return std::hash<A>{}(a);
    } else {
        return 0; // one bucket; equality still tells members apart
    }
}

template <typename A>
QString argText(const A &a)
{
    if constexpr (detail::HasCustomText<A>) {
        return stateArgText(a);
    } else if constexpr (detail::IsOptional<A>::value) {
        return a ? argText(*a) : QStringLiteral("null");
    } else if constexpr (std::is_same_v<A, QString>) {
        return a;
    } else if constexpr (std::is_same_v<A, bool>) {
        return a ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_arithmetic_v<A>) {
        return QString::number(a);
    } else if constexpr (std::is_enum_v<A>) {
        return QString::number(static_cast<long long>(a));
    } else if constexpr (traits::HasToString<A>) {
        return a.toString();
    } else if constexpr (requires { a.first; a.second; }) {
        return argText(a.first) + QStringLiteral(", ") + argText(a.second);
    } else {
        return QStringLiteral("?");
    }
}

} // namespace quorvel::state
