// How provider values cross into QML and back. Records become maps keyed by
// their field names, lists become arrays, enumerations their index, none is
// null. A 64-bit integer would lose digits as a QML number, so ids (fields
// named "id" or ending in "Id"/"Ids", and providers registered as ids) cross
// as text. Conversion back is strict: a wrong type or an unknown field is an
// error with the field's path, never a silent default.
#pragma once

#include "common/ids/fixed_list.h"
#include "models/record_fields.h"
#include "models/type_traits.h"
#include "models/value_support.h"
#include "models/value_tuples.h"
#include "providers/state/async_value.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonValue>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quorvel::providers::qml {

/// Why a value from QML does not fit the provider's type.
class ConvertError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

[[nodiscard]] constexpr bool isIdName(std::string_view name)
{
    return name == "id" || name == "ids" || name.ends_with("Id") || name.ends_with("Ids");
}

namespace detail {

using traits::IsDuration;
using traits::IsOptional;
using traits::IsOrderedMap;
using traits::IsOrderedSet;
using traits::IsPair;
using traits::IsQList;
using traits::IsQSet;
// QMap and QHash.
template <typename T>
using IsQMap = traits::IsQtMap<T>;

template <typename T>
struct IsFixedList : std::false_type {};
template <typename T>
struct IsFixedList<common::FixedList<T>> : std::true_type {};

template <typename T>
struct IsAsync : std::false_type {};
template <typename T>
struct IsAsync<state::AsyncValue<T>> : std::true_type {};

template <typename T>
concept FieldListRecord = requires { T::kFields; };
template <typename T>
concept HasToJson = requires(const T &t, models::Json &j) { to_json(j, t); };

inline QString pathText(std::string_view path)
{
    return path.empty() ? QStringLiteral("value") : QString::fromUtf8(path.data(), qsizetype(path.size()));
}

[[noreturn]] inline void fail(std::string_view path, const char *what)
{
    throw ConvertError(pathText(path).toStdString() + ": " + what);
}

inline std::string child(std::string_view path, std::string_view key)
{
    std::string out(path);
    if (!out.empty())
        out += '.';
    out += key;
    return out;
}

inline std::string child(std::string_view path, qsizetype index)
{
    return std::string(path) + '[' + std::to_string(index) + ']';
}

/// A JS value handed over as QJSValue becomes plain variants first.
inline QVariant unwrap(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant();
    return v;
}

inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.metaType() == QMetaType::fromType<std::nullptr_t>();
}

inline bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QVariant jsonToVariant(const models::Json &j, bool idText);
models::Json variantToJson(const QVariant &v, std::string_view path);

} // namespace detail

template <typename T>
QVariant toVariant(const T &value, bool idText = false);
template <typename T>
T fromVariant(const QVariant &value, bool idText = false, std::string_view path = {});
/// Sets the named fields of a record; the others keep their value.
template <typename T>
void patchRecord(T &record, const QVariantMap &fields, std::string_view path = {});
/// The field names of a record type, for the roles of a list model.
template <typename T>
QStringList recordFieldNames();

// ---------------------------------------------------------------------------

template <typename T>
QVariant toVariant(const T &value, bool idText)
{
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        return QVariant(value);
    } else if constexpr (std::is_enum_v<T>) {
        return QVariant(int(value));
    } else if constexpr (std::is_integral_v<T>) {
        if (idText)
            return QVariant(QString::number(value));
        return QVariant(qlonglong(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return QVariant(double(value));
    } else if constexpr (std::is_same_v<T, QString>) {
        return QVariant(value);
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return value;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return QVariant(value);
    } else if constexpr (IsDuration<T>::value) {
        // Durations cross as whole milliseconds.
        return QVariant(qlonglong(std::chrono::duration_cast<std::chrono::milliseconds>(value).count()));
    } else if constexpr (std::is_same_v<T, models::Json>) {
        return jsonToVariant(value, idText);
    } else if constexpr (IsOptional<T>::value) {
        return value ? toVariant(*value, idText) : QVariant::fromValue(nullptr);
    } else if constexpr (IsAsync<T>::value) {
        return value.value() ? toVariant(*value.value(), idText) : QVariant::fromValue(nullptr);
    } else if constexpr (IsFixedList<T>::value) {
        return toVariant(value.list(), idText);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        return QVariant(value);
    } else if constexpr (IsQList<T>::value || IsQSet<T>::value || IsOrderedSet<T>::value) {
        QVariantList out;
        out.reserve(qsizetype(value.size()));
        for (const auto &item : value)
            out.append(toVariant(item, idText));
        return out;
    } else if constexpr (IsOrderedMap<T>::value) {
        QVariantMap out;
        for (const auto &[k, v] : value)
            out.insert(toVariant(k).toString(), toVariant(v, idText));
        return out;
    } else if constexpr (IsQMap<T>::value) {
        QVariantMap out;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            out.insert(toVariant(it.key()).toString(), toVariant(it.value(), idText));
        return out;
    } else if constexpr (IsPair<T>::value) {
        return QVariantList{toVariant(value.first, idText), toVariant(value.second, idText)};
    } else if constexpr (FieldListRecord<T>) {
        QVariantMap out;
        models::unpackTuple(T::kFields, [&](const auto &...f) {
            ((out.insert(QString::fromUtf8(f.name.data(), qsizetype(f.name.size())),
                         toVariant(value.*(f.member), isIdName(f.name)))),
             ...);
        });
        return out;
    } else if constexpr (HasToJson<T>) {
        models::Json j;
        to_json(j, value);
        return jsonToVariant(j, idText);
    } else if constexpr (traits::HasToString<T>) {
        return QVariant(value.toString());
    } else {
        static_assert(sizeof(T) == 0, "no QML form for this type");
    }
}

template <typename T>
T fromVariant(const QVariant &raw, bool idText, std::string_view path)
{
    using namespace detail;
    const QVariant v = unwrap(raw);
    if constexpr (IsOptional<T>::value) {
        if (isNull(v))
            return std::nullopt;
        return fromVariant<typename T::value_type>(v, idText, path);
    } else {
        if (isNull(v) && !std::is_same_v<T, QVariant>)
            fail(path, "must not be null");
        if constexpr (std::is_same_v<T, bool>) {
            if (v.metaType() != QMetaType::fromType<bool>())
                fail(path, "expected true or false");
            return v.toBool();
        } else if constexpr (std::is_enum_v<T>) {
            if (!isNumber(v))
                fail(path, "expected an enumeration index");
            const double d = v.toDouble();
            if constexpr (models::ModelEnum<T>) {
                if (d < 0 || d >= double(models::enumCount<T>()) || d != std::floor(d))
                    fail(path, "enumeration index out of range");
            }
            return T(int(d));
        } else if constexpr (std::is_integral_v<T>) {
            if (v.metaType() == QMetaType::fromType<QString>()) {
                bool ok = false;
                const qlonglong n = v.toString().toLongLong(&ok);
                if (!ok)
                    fail(path, "expected an integer");
                return T(n);
            }
            if (!isNumber(v))
                fail(path, "expected an integer");
            if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
                const double d = v.toDouble();
                if (d != std::floor(d) || std::abs(d) > 9007199254740992.0)
                    fail(path, "expected an integer");
                return T(qlonglong(d));
            }
            return T(v.toLongLong());
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!isNumber(v))
                fail(path, "expected a number");
            return T(v.toDouble());
        } else if constexpr (std::is_same_v<T, QString>) {
            if (v.metaType() != QMetaType::fromType<QString>())
                fail(path, "expected a text");
            return v.toString();
        } else if constexpr (std::is_same_v<T, QVariant>) {
            return v;
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            if (v.metaType() != QMetaType::fromType<QDateTime>())
                fail(path, "expected a date");
            return v.toDateTime();
        } else if constexpr (IsDuration<T>::value) {
            return std::chrono::duration_cast<T>(std::chrono::milliseconds(fromVariant<qint64>(v, false, path)));
        } else if constexpr (std::is_same_v<T, models::Json>) {
            return variantToJson(v, path);
        } else if constexpr (IsAsync<T>::value) {
            return T::data(fromVariant<std::decay_t<decltype(*std::declval<T>().value())>>(v, idText, path));
        } else if constexpr (IsQList<T>::value || IsQSet<T>::value || IsOrderedSet<T>::value) {
            if (v.metaType() != QMetaType::fromType<QVariantList>() && v.metaType() != QMetaType::fromType<QStringList>())
                fail(path, "expected a list");
            T out;
            qsizetype i = 0;
            for (const QVariant &item : v.toList()) {
                auto element = fromVariant<std::decay_t<decltype(*std::declval<T>().begin())>>(item, idText, child(path, i++));
                if constexpr (IsQList<T>::value)
                    out.append(std::move(element));
                else
                    out.insert(std::move(element));
            }
            return out;
        } else if constexpr (IsPair<T>::value) {
            const QVariantList list = v.toList();
            if (list.size() != 2)
                fail(path, "expected a list of two values");
            return T{fromVariant<typename T::first_type>(list[0], idText, child(path, 0)),
                     fromVariant<typename T::second_type>(list[1], idText, child(path, 1))};
        } else if constexpr (IsOrderedMap<T>::value || IsQMap<T>::value) {
            if (v.metaType() != QMetaType::fromType<QVariantMap>())
                fail(path, "expected an object");
            T out;
            const QVariantMap map = v.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                const std::string key = child(path, it.key().toStdString());
                using K = std::decay_t<decltype(std::declval<T>().keys().front())>;
                using V = std::decay_t<decltype(*std::declval<T>().value(std::declval<K>()))>;
                if constexpr (IsOrderedMap<T>::value)
                    out.insert(fromVariant<K>(it.key(), false, key), fromVariant<V>(it.value(), idText, key));
                else
                    out.insert(fromVariant<K>(it.key(), false, key), fromVariant<typename T::mapped_type>(it.value(), idText, key));
            }
            return out;
        } else if constexpr (FieldListRecord<T> && std::is_default_constructible_v<T>) {
            if (v.metaType() != QMetaType::fromType<QVariantMap>())
                fail(path, "expected an object");
            T out{};
            patchRecord(out, v.toMap(), path);
            return out;
        } else {
            fail(path, "cannot be set from QML");
        }
    }
}

template <typename T>
void patchRecord(T &record, const QVariantMap &fields, std::string_view path)
{
    using namespace detail;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const std::string key = it.key().toStdString();
        bool found = false;
        if constexpr (FieldListRecord<T>) {
            models::unpackTuple(T::kFields, [&](const auto &...f) {
                (((f.name == key) ? (record.*(f.member) = fromVariant<std::decay_t<decltype(record.*(f.member))>>(
                                         it.value(), isIdName(f.name), child(path, key)),
                                     found = true)
                                  : false),
                 ...);
            });
        } else {
            fail(path, "is not a record");
        }
        if (!found)
            fail(child(path, key), "no such field");
    }
}

template <typename T>
QStringList recordFieldNames()
{
    using namespace detail;
    QStringList out;
    if constexpr (FieldListRecord<T>) {
        models::unpackTuple(T::kFields, [&](const auto &...f) {
            (out.append(QString::fromUtf8(f.name.data(), qsizetype(f.name.size()))), ...);
        });
    }
    return out;
}

} // namespace quorvel::providers::qml
