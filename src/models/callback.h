// A callback held by a value record (a button's press handler, a field's
// validator, a page builder). Records compare callbacks by identity: two
// holders are equal only when they share the same callable object, so a
// separately made callback that does the same thing is a change.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace quorvel::models {

template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    // Deliberately implicit, so records can be built from lambdas directly.
    template <typename F>
        requires std::is_invocable_r_v<R, F &, Args...> && (!std::is_same_v<std::remove_cvref_t<F>, Callback>)
    Callback(F &&f) // NOLINT(google-explicit-constructor)
        : m_fn(std::make_shared<const std::function<R(Args...)>>(std::forward<F>(f)))
    {
    }

    [[nodiscard]] explicit operator bool() const { return m_fn && *m_fn; }

    // Calling an empty callback is a programming error; it throws
    // std::bad_function_call like an empty std::function.
    R operator()(Args... args) const
    {
        if (!m_fn)
            throw std::bad_function_call();
        return (*m_fn)(std::forward<Args>(args)...);
    }

    bool operator==(const Callback &other) const { return m_fn == other.m_fn; }
    friend size_t qHash(const Callback &cb, size_t seed = 0)
    {
        return ::qHash(reinterpret_cast<quintptr>(cb.m_fn.get()), seed);
    }
    [[nodiscard]] QString toString() const { return m_fn ? QStringLiteral("Closure") : QStringLiteral("null"); }

private:
    std::shared_ptr<const std::function<R(Args...)>> m_fn;
};

} // namespace quorvel::models
