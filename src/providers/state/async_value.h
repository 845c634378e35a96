// The value of a provider that waits for something: loading, data or error.
// Loading and error keep the last data, so a screen can go on showing it.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace quorvel::state {

template <typename T>
class AsyncValue
{
public:
    enum class Kind { loading, data, error };

    AsyncValue() = default;

    [[nodiscard]] static AsyncValue loading(std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_kind = Kind::loading;
        v.m_value = std::move(previous);
        return v;
    }
    [[nodiscard]] static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_kind = Kind::data;
        v.m_value = std::move(value);
        return v;
    }
    [[nodiscard]] static AsyncValue error(std::exception_ptr error, std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_kind = Kind::error;
        v.m_error = std::move(error);
        v.m_value = std::move(previous);
        return v;
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isLoading() const { return m_kind == Kind::loading; }
    [[nodiscard]] bool hasData() const { return m_kind == Kind::data; }
    [[nodiscard]] bool hasError() const { return m_kind == Kind::error; }
    /// Whether a value is carried: the data, or the last data kept by loading or error.
    [[nodiscard]] bool hasValue() const { return m_value.has_value(); }
    [[nodiscard]] const std::optional<T> &value() const { return m_value; }
    [[nodiscard]] const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    [[nodiscard]] std::exception_ptr errorPtr() const { return m_error; }
    /// The data; rethrows the error; throws std::logic_error while loading.
    [[nodiscard]] const T &requireValue() const
    {
        if (m_kind == Kind::error)
            std::rethrow_exception(m_error);
        if (m_kind == Kind::loading || !m_value)
            throw std::logic_error("AsyncValue is loading");
        return *m_value;
    }
    /// The same state turned to loading, keeping the carried value.
    [[nodiscard]] AsyncValue toLoading() const { return loading(m_value); }

    bool operator==(const AsyncValue &other) const
    {
        return m_kind == other.m_kind && m_error == other.m_error && m_value == other.m_value;
    }

private:
    Kind m_kind = Kind::loading;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

/// Compares only the values that two async states carry, element by element;
/// no value equals no value. Used by the database-backed lists, whose switch
/// between loading and data with the same rows must not notify anybody.
template <typename T>
bool carriedValueEquals(const AsyncValue<T> &a, const AsyncValue<T> &b)
{
    if (a.hasValue() != b.hasValue())
        return false;
    if (!a.hasValue())
        return true;
    const T &x = *a.value();
    const T &y = *b.value();
    if constexpr (requires { x.size(); x.isEmpty(); }) {
        // Qt 6.4 compares two empty lists of plain values with memcmp on null data.
        if (x.size() != y.size())
            return false;
        if (x.isEmpty())
            return true;
    }
    return x == y;
}

} // namespace quorvel::state
