// Small generic tuples of one to five values. A watcher that needs several
// values at once watches one tuple and hears of a change only when one of
// them changes; background jobs take one as their single argument.
// Members compare deeply (lists in order, sets and maps regardless of order),
// and the type arguments are part of the type: tuples over different types
// are never equal.
#pragma once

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

#define QUORVEL_VM_MEMBERS(Name, ...)                                                                   \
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

    static constexpr std::array<std::string_view, 1> kFieldNames{"a"};
    [[nodiscard]] auto fields() const { return std::tie(a); }
    QUORVEL_VM_MEMBERS(VM, A)
};

template <typename A, typename B>
struct VM2 {
    A a{};
    B b{};

    static constexpr std::array<std::string_view, 2> kFieldNames{"a", "b"};
    [[nodiscard]] auto fields() const { return std::tie(a, b); }
    QUORVEL_VM_MEMBERS(VM2, A, B)
};

template <typename A, typename B, typename C>
struct VM3 {
    A a{};
    B b{};
    C c{};

    static constexpr std::array<std::string_view, 3> kFieldNames{"a", "b", "c"};
    [[nodiscard]] auto fields() const { return std::tie(a, b, c); }
    QUORVEL_VM_MEMBERS(VM3, A, B, C)
};

template <typename A, typename B, typename C, typename D>
struct VM4 {
    A a{};
    B b{};
    C c{};
    D d{};

    static constexpr std::array<std::string_view, 4> kFieldNames{"a", "b", "c", "d"};
    [[nodiscard]] auto fields() const { return std::tie(a, b, c, d); }
    QUORVEL_VM_MEMBERS(VM4, A, B, C, D)
};

template <typename A, typename B, typename C, typename D, typename E>
struct VM5 {
    A a{};
    B b{};
    C c{};
    D d{};
    E e{};

    static constexpr std::array<std::string_view, 5> kFieldNames{"a", "b", "c", "d", "e"};
    [[nodiscard]] auto fields() const { return std::tie(a, b, c, d, e); }
    QUORVEL_VM_MEMBERS(VM5, A, B, C, D, E)
};

#undef QUORVEL_VM_MEMBERS

} // namespace quorvel::models
