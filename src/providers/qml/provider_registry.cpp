#include "providers/qml/provider_registry.h"

#include "common/error_text.h"
#include "providers/color_scheme_providers.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/navigation_providers.h"
#include "providers/network_detection.h"
#include "providers/qml/variant_convert.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include <algorithm>
#include <concepts>
#include <map>

namespace quorvel::providers::qml {

namespace {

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
    // Descriptors are inline constants; their address is their identity.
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

// Every provider a screen may name, one line each. The injected services
// (database, core queries, IP lookup, timers, clock) stay out of QML.
Table makeTable()
{
    Table t;
    // settings
    add(t, appSettingProvider);
    add(t, windowSettingProvider);
    add(t, vpnSettingProvider);
    add(t, networkSettingProvider);
    add(t, themeSettingProvider);
    add(t, currentProfileIdProvider, Ids::text);
    add(t, davSettingProvider);
    add(t, overrideDnsProvider);
    add(t, hotKeyActionsProvider);
    add(t, proxiesStyleSettingProvider);
    add(t, patchClashConfigProvider);
    add(t, excludeSSIDsProvider);
    add(t, configProvider);
    // run-time state
    add(t, logsProvider);
    add(t, requestsProvider);
    add(t, trafficsProvider);
    add(t, totalTrafficProvider);
    add(t, groupsProvider);
    add(t, providersProvider);
    add(t, packagesProvider);
    add(t, delayDataSourceProvider);
    add(t, sortNumProvider);
    add(t, coreStatusProvider);
    add(t, runTimeProvider);
    add(t, initProvider);
    add(t, versionProvider);
    add(t, systemBrightnessProvider);
    add(t, localIpProvider);
    add(t, realTunEnableProvider);
    add(t, batteryOptimizationDisableProvider);
    add(t, loadingProvider);
    add(t, isUpdatingProvider);
    add(t, checkIpNumProvider);
    add(t, networkDetectionProvider);
    // view, navigation and shell state
    add(t, viewSizeProvider);
    add(t, viewWidthProvider);
    add(t, isMobileViewProvider);
    add(t, viewModeProvider);
    add(t, sideWidthProvider);
    add(t, currentPageLabelProvider);
    add(t, backBlockProvider);
    add(t, systemUiOverlayStyleStateProvider);
    add(t, queryProvider);
    add(t, itemsProvider);
    add(t, itemProvider);
    add(t, contentWidthProvider);
    add(t, overlayTopOffsetProvider);
    add(t, isStartProvider);
    add(t, suspendProvider);
    add(t, updateParamsProvider);
    add(t, proxyStateProvider);
    add(t, trayStateProvider);
    add(t, checkIpProvider);
    add(t, getHotKeyActionProvider);
    add(t, systemSeedColorProvider);
    add(t, genColorSchemeProvider);
    // navigation
    add(t, navigationItemsStateProvider);
    add(t, currentNavigationItemsStateProvider);
    add(t, navigationStateProvider);
    add(t, moreToolsSelectorStateProvider);
    // database-backed lists
    add(t, profilesProvider);
    add(t, scriptsProvider);
    add(t, scriptProvider);
    add(t, globalRulesProvider);
    add(t, profileAddedRulesProvider);
    add(t, profileCustomRulesProvider);
    add(t, profileDisabledRuleIdsProvider, Ids::text);
    add(t, proxyGroupsProvider);
    add(t, customRulesCountProvider);
    add(t, proxyGroupsCountProvider);
    // derived profile, override and setup state
    add(t, currentProfileProvider);
    add(t, profileProvider);
    add(t, profilesStateProvider);
    add(t, overwriteTypeProvider);
    add(t, clashConfigProvider);
    add(t, customOverwriteDateProvider);
    add(t, customOverwriteTargetIsValidProvider);
    add(t, customOverwriteProxyProviderIsValidProvider);
    add(t, customOverwriteUseIsValidProvider);
    add(t, customOverwriteProxiesIsValidProvider);
    add(t, customOverwriteGroupIsValidProvider);
    add(t, setupStateProvider);
    add(t, proxyGroupProvider);
    add(t, ruleProvider);
    // derived proxies and groups state
    add(t, currentGroupsStateProvider);
    add(t, filterGroupsStateProvider);
    add(t, proxiesListStateProvider);
    add(t, proxiesTabStateProvider);
    add(t, proxiesTabControllerStateProvider);
    add(t, proxiesColumnsProvider);
    add(t, unfoldSetProvider);
    add(t, selectedMapProvider);
    add(t, proxyNameProvider);
    add(t, selectedProxyNameProvider);
    add(t, realSelectedProxyStateProvider);
    add(t, realTestUrlProvider);
    add(t, delayProvider);
    add(t, proxyDescProvider);
    add(t, needUpdateGroupsProvider);
    return t;
}

const Table &table()
{
    static const Table t = makeTable();
    return t;
}

} // namespace

const ProviderAdapter *findProvider(const QString &name)
{
    const auto &t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

QStringList providerNames()
{
    QStringList out;
    for (const auto &[name, adapter] : table())
        out.append(name);
    return out;
}

} // namespace quorvel::providers::qml
