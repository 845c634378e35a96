// The typed adapters behind the provider registry, shared by the files that
// fill its table. Each adapter instantiates the conversions of its provider's
// value type to and from QML; all of them in one file took close to 3 GB of
// compiler memory under the sanitizers, so the table is filled by several
// files (provider_registry_*.cpp), each compiled on its own.
#pragma once

#include "providers/qml/provider_registry.h"

#include "common/error_text.h"
#include "common/ids/fixed_list.h"
#include "providers/qml/variant_convert.h"
#include "providers/state/async_value.h"
#include "providers/state/container.h"

#include <algorithm>
#include <concepts>
#include <map>

namespace quorvel::providers::qml::registry {

namespace st = quorvel::state;

// The rows of the list types providers hold.
template <typename T>
struct Rows {
    static constexpr bool list = false;
    using Element = int;
};
template <typename E>
struct Rows<QList<E>> {
    static constexpr bool list = true;
    using Element = E;
    static QList<E> of(const QList<E> &v) { return v; }
};
template <typename E>
struct Rows<common::FixedList<E>> {
    static constexpr bool list = true;
    using Element = E;
    static QList<E> of(const common::FixedList<E> &v) { return v.list(); }
};
template <typename E>
struct Rows<st::AsyncValue<QList<E>>> {
    static constexpr bool list = true;
    using Element = E;
    static QList<E> of(const st::AsyncValue<QList<E>> &v) { return v.value().value_or(QList<E>{}); }
};

template <typename T>
QString errorOf(const T &value)
{
    if constexpr (detail::IsAsync<T>::value)
        return value.hasError() ? common::errorText(value.errorPtr()) : QString();
    else
        return {};
}

template <typename T>
class TypedWatch final : public WatchHandle
{
public:
    using Setter = std::function<void(st::Container &, T)>;

    TypedWatch(st::Container &c, std::shared_ptr<const st::Source<T>> source, Setter setter, bool ids,
               std::function<void()> changed)
        : m_c(c), m_source(std::move(source)), m_setter(std::move(setter)), m_ids(ids), m_changed(std::move(changed))
    {
        try {
            take(c.read(*m_source));
        } catch (...) {
            m_error = common::errorText(std::current_exception());
        }
        m_sub = c.listen<T>(*m_source, [this](const std::optional<T> &, const T &next) {
            take(next);
            if (m_changed)
                m_changed();
        });
    }

    QVariant value() override
    {
        if (!m_cache)
            m_cache = m_value ? toVariant(*m_value, m_ids) : QVariant::fromValue(nullptr);
        return *m_cache;
    }
    QString error() const override { return m_error; }

    void patch(const QVariantMap &fields) override
    {
        if constexpr (detail::FieldListRecord<T>) {
            requireWritable();
            T next = m_c.read(*m_source);
            patchRecord(next, fields);
            m_setter(m_c, std::move(next));
        } else if constexpr (detail::IsOptional<T>::value) {
            using R = typename T::value_type;
            if constexpr (detail::FieldListRecord<R>) {
                requireWritable();
                T next = m_c.read(*m_source);
                if (!next)
                    throw std::logic_error(m_source->debugName().toStdString() + " has no value to patch");
                patchRecord(*next, fields);
                m_setter(m_c, std::move(next));
            } else {
                throw std::logic_error(m_source->debugName().toStdString() + " does not hold a record");
            }
        } else {
            Q_UNUSED(fields);
            throw std::logic_error(m_source->debugName().toStdString() + " does not hold a record");
        }
    }

    void assign(const QVariant &value) override
    {
        requireWritable();
        m_setter(m_c, fromVariant<T>(value, m_ids));
    }

    bool isList() const override { return Rows<T>::list; }
    qsizetype rowCount() const override
    {
        if constexpr (Rows<T>::list)
            return m_rows.size();
        else
            return 0;
    }
    QVariant row(qsizetype index) override
    {
        if constexpr (Rows<T>::list) {
            if (index < 0 || index >= m_rows.size())
                return {};
            auto &cached = m_rowCache[std::size_t(index)];
            if (!cached)
                cached = toVariant(m_rows[index], m_ids);
            return *cached;
        } else {
            Q_UNUSED(index);
            return {};
        }
    }
    QStringList rowFields() const override
    {
        if constexpr (Rows<T>::list)
            return recordFieldNames<typename Rows<T>::Element>();
        else
            return {};
    }

private:
    void take(const T &v)
    {
        m_value = v;
        m_error = errorOf(v);
        m_cache.reset();
        if constexpr (Rows<T>::list) {
            RowList next = Rows<T>::of(v);
            std::vector<std::optional<QVariant>> cache(std::size_t(next.size()));
            keepConversions(next, cache);
            m_rows = std::move(next);
            m_rowCache = std::move(cache);
        }
    }
    // A new list mostly repeats the old one: the same rows with a few edited,
    // or (bounded lists) the oldest dropped and new ones appended. Equal rows
    // keep their converted form, so a list model can read every row of a long
    // list on each change without converting it all again.
    template <typename List>
    void keepConversions(const List &next, std::vector<std::optional<QVariant>> &cache) const
    {
        if constexpr (std::equality_comparable<typename List::value_type>) {
            if (next.isEmpty() || m_rows.isEmpty())
                return;
            constexpr qsizetype kMaxDropped = 1024;
            qsizetype shift = 0;
            const qsizetype limit = std::min(m_rows.size(), kMaxDropped);
            while (shift < limit && !(m_rows[shift] == next[0]))
                ++shift;
            if (shift == limit)
                shift = 0;
            for (qsizetype i = 0; i < next.size() && i + shift < m_rows.size(); ++i) {
                const auto &old = m_rowCache[std::size_t(i + shift)];
                if (old && m_rows[i + shift] == next[i])
                    cache[std::size_t(i)] = old;
            }
        } else {
            Q_UNUSED(next);
            Q_UNUSED(cache);
        }
    }
    void requireWritable() const
    {
        if (!m_setter)
            throw std::logic_error(m_source->debugName().toStdString() + " is computed and cannot be set");
    }

    using RowList = QList<typename Rows<T>::Element>;

    st::Container &m_c;
    std::shared_ptr<const st::Source<T>> m_source;
    Setter m_setter;
    bool m_ids;
    std::function<void()> m_changed;
    std::optional<T> m_value;
    QString m_error;
    std::optional<QVariant> m_cache;
    RowList m_rows;
    std::vector<std::optional<QVariant>> m_rowCache;
    st::Subscription m_sub;
};

template <typename S>
std::shared_ptr<const st::Source<typename S::Value>> unowned(const S &descriptor)
{
    // Descriptors are constants that live as long as the program; their address
    // is their identity.
    return std::shared_ptr<const st::Source<typename S::Value>>(std::shared_ptr<void>(), &descriptor);
}

enum class Ids { none, text };

template <typename P, bool Writable>
class SingleAdapter final : public ProviderAdapter
{
public:
    using T = typename P::Value;
    SingleAdapter(const P &p, Ids ids) : m_p(p), m_ids(ids == Ids::text) {}
    bool isFamily() const override { return false; }
    std::unique_ptr<WatchHandle> watch(st::Container &c, const QVariant &, std::function<void()> changed) const override
    {
        typename TypedWatch<T>::Setter setter;
        if constexpr (Writable)
            setter = [&p = m_p](st::Container &c, T v) { c.notifier(p)->setState(std::move(v)); };
        return std::make_unique<TypedWatch<T>>(c, unowned(m_p), std::move(setter), m_ids, std::move(changed));
    }
    st::Override overrideWith(const QVariant &value) const override
    {
        return m_p.overrideWithValue(fromVariant<T>(value, m_ids, m_p.debugName().toStdString()));
    }
    bool exists(st::Container &c, const QVariant &) const override { return c.exists(m_p); }

private:
    const P &m_p;
    bool m_ids;
};

template <typename F, typename A, bool Writable>
class FamilyAdapter final : public ProviderAdapter
{
public:
    using Member = typename F::Member;
    using T = typename Member::Value;
    FamilyAdapter(const F &f, Ids ids) : m_f(f), m_ids(ids == Ids::text) {}
    bool isFamily() const override { return true; }
    std::unique_ptr<WatchHandle> watch(st::Container &c, const QVariant &arg, std::function<void()> changed) const override
    {
        auto member = std::make_shared<const Member>(m_f(fromVariant<A>(arg, false, "arg")));
        typename TypedWatch<T>::Setter setter;
        if constexpr (Writable)
            setter = [member](st::Container &c, T v) { c.notifier(*member)->setState(std::move(v)); };
        return std::make_unique<TypedWatch<T>>(c, member, std::move(setter), m_ids, std::move(changed));
    }
    st::Override overrideWith(const QVariant &) const override
    {
        throw ConvertError(m_f.name().toStdString() + ": a family cannot be given one value for a scope");
    }
    bool exists(st::Container &c, const QVariant &arg) const override
    {
        return c.exists(m_f(fromVariant<A>(arg, false, "arg")));
    }

private:
    const F &m_f;
    bool m_ids;
};

using Table = std::map<QString, std::unique_ptr<ProviderAdapter>>;

template <typename T>
void add(Table &t, const st::Computed<T> &p, Ids ids = Ids::none)
{
    t.emplace(p.debugName(), std::make_unique<SingleAdapter<st::Computed<T>, false>>(p, ids));
}
template <typename N>
void add(Table &t, const st::NotifierProvider<N> &p, Ids ids = Ids::none)
{
    t.emplace(p.debugName(), std::make_unique<SingleAdapter<st::NotifierProvider<N>, true>>(p, ids));
}
template <typename T, typename A>
void add(Table &t, const st::ComputedFamily<T, A> &f, Ids ids = Ids::none)
{
    t.emplace(f.name(), std::make_unique<FamilyAdapter<st::ComputedFamily<T, A>, A, false>>(f, ids));
}
template <typename N, typename A>
void add(Table &t, const st::NotifierFamily<N, A> &f, Ids ids = Ids::none)
{
    t.emplace(f.name(), std::make_unique<FamilyAdapter<st::NotifierFamily<N, A>, A, true>>(f, ids));
}

// The providers a screen may name, one group per file.
void addSettingsAndRunTime(Table &t);
void addViewState(Table &t);
void addListsAndProfiles(Table &t);
void addProxiesState(Table &t);

} // namespace quorvel::providers::qml::registry
