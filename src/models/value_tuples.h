// Small generic tuples of one to five values. A watcher that needs several
// values at once watches one tuple and hears of a change only when one of
// them changes; background jobs take one as their single argument.
// Members compare deeply (lists in order, sets and maps regardless of order),
// and the type arguments are part of the type: tuples over different types
// are never equal.
#pragma once

#include "models/record_fields.h"
#include "models/type_names.h"
#include "models/value_support.h"

namespace quorvel::models {

namespace detail {

template <typename... Ts>
QString tupleTypeName(const char *name)
{
    QStringList args{typeNameOf<Ts>()...};
    return QString::fromLatin1(name) + QLatin1Char('<') + args.join(QLatin1String(", ")) + QLatin1Char('>');
}

} // namespace detail

// Everything but the field list itself comes from kFields; the type name
// carries the type arguments, so these tuples have no fixed kTypeName.
#define QUORVEL_VM_MEMBERS(Name, ...)                                                                   \
    [[maybe_unused]] static constexpr auto kFieldNames = fieldNames(kFields);                           \
    [[nodiscard]] auto fields() const { return fieldValues(*this); }                                    \
    [[nodiscard]] static QString typeName() { return detail::tupleTypeName<__VA_ARGS__>(#Name); }      \
    bool operator==(const Name &other) const { return this == &other || valueEquals(fields(), other.fields()); } \
    template <typename... Us>                                                                           \
    bool operator==(const Name<Us...> &) const                                                          \
    {                                                                                                   \
        return false; /* other type arguments: never equal */                                           \
    }                                                                                                   \
    friend size_t qHash(const Name &t, size_t seed = 0)                                                 \
    {                                                                                                   \
        return recordHash(typeName().toStdString(), t.fields(), seed);                                  \
    }                                                                                                   \
    [[nodiscard]] QString toString() const { return recordText(typeName().toStdString(), kFieldNames, fields()); }

template <typename A>
struct VM {
    A a{};

    static constexpr auto kFields = std::tuple{field("a", &VM::a)};
    QUORVEL_VM_MEMBERS(VM, A)
};

template <typename A, typename B>
struct VM2 {
    A a{};
    B b{};

    static constexpr auto kFields = std::tuple{field("a", &VM2::a), field("b", &VM2::b)};
    QUORVEL_VM_MEMBERS(VM2, A, B)
};

template <typename A, typename B, typename C>
struct VM3 {
    A a{};
    B b{};
    C c{};

    static constexpr auto kFields = std::tuple{field("a", &VM3::a), field("b", &VM3::b), field("c", &VM3::c)};
    QUORVEL_VM_MEMBERS(VM3, A, B, C)
};

template <typename A, typename B, typename C, typename D>
struct VM4 {
    A a{};
    B b{};
    C c{};
    D d{};

    static constexpr auto kFields = std::tuple{
        field("a", &VM4::a),
        field("b", &VM4::b),
        field("c", &VM4::c),
        field("d", &VM4::d),
    };
    QUORVEL_VM_MEMBERS(VM4, A, B, C, D)
};

template <typename A, typename B, typename C, typename D, typename E>
struct VM5 {
    A a{};
    B b{};
    C c{};
    D d{};
    E e{};

    static constexpr auto kFields = std::tuple{
        field("a", &VM5::a),
        field("b", &VM5::b),
        field("c", &VM5::c),
        field("d", &VM5::d),
        field("e", &VM5::e),
    };
    QUORVEL_VM_MEMBERS(VM5, A, B, C, D, E)
};

#undef QUORVEL_VM_MEMBERS

} // namespace quorvel::models
