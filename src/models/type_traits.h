// The type tests that generic code over values needs (equality and hash of records,
// conversion to QML, the state's default comparison, database columns): declared once,
// here, on Qt and the standard library only, for every layer from the models up.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <chrono>
#include <concepts>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvel::models {
template <typename K, typename V>
class OrderedMap;
template <typename T>
class OrderedSet;
} // namespace quorvel::models

namespace quorvel::traits {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsQList : std::false_type {};
template <typename T>
struct IsQList<QList<T>> : std::true_type {};

template <typename T>
struct IsStdVector : std::false_type {};
template <typename T, typename A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsQSet : std::false_type {};
template <typename T>
struct IsQSet<QSet<T>> : std::true_type {};

/// QMap and QHash.
template <typename T>
struct IsQtMap : std::false_type {};
template <typename K, typename V>
struct IsQtMap<QMap<K, V>> : std::true_type {};
template <typename K, typename V>
struct IsQtMap<QHash<K, V>> : std::true_type {};

template <typename T>
struct IsOrderedSet : std::false_type {};
template <typename T>
struct IsOrderedSet<models::OrderedSet<T>> : std::true_type {};

template <typename T>
struct IsOrderedMap : std::false_type {};
template <typename K, typename V>
struct IsOrderedMap<models::OrderedMap<K, V>> : std::true_type {};

template <typename T>
struct IsTuple : std::false_type {};
template <typename... Ts>
struct IsTuple<std::tuple<Ts...>> : std::true_type {};

template <typename T>
struct IsPair : std::false_type {};
template <typename A, typename B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <typename T>
struct IsDuration : std::false_type {};
template <typename R, typename P>
struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};

template <typename T>
using Bare = std::remove_cvref_t<T>;

template <typename T>
concept HasToString = requires(const T &t) {
    { t.toString() } -> std::convertible_to<QString>;
};

} // namespace quorvel::traits
