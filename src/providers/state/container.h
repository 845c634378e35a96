// The state container: providers (descriptors), the nodes that hold their
// values, and the container that owns the nodes, tracks who watches whom and
// tells listeners of changes.
//
// Propagation is push-invalidate, pull-recompute: an assignment marks every
// node downstream as possibly stale; a stale node re-runs its build only when
// it is read and one of its inputs really changed (by version, or by the
// selected part). Listeners hear of changes once the outermost assignment or
// batch has ended, each value compared with the one it last heard of.
#pragma once

#include "providers/state/async_value.h"
#include "providers/state/equality.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorofuture.h>

#include <QFuture>
#include <QPromise>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorvel::state {

enum class Lifetime { KeepAlive, AutoDispose };

class Container;
class Ref;
class NodeBase;
template <typename T>
class ValueNode;

// ---------------------------------------------------------------------------
// Keys: a provider's own address, or its family's address and the argument.

struct ArgBox {
    virtual ~ArgBox() = default;
    [[nodiscard]] virtual bool equals(const ArgBox &other) const = 0;
    [[nodiscard]] virtual std::size_t hash() const = 0;
};

template <typename A>
struct TypedArg final : ArgBox {
    explicit TypedArg(A v) : value(std::move(v)), cachedHash(argHash(value)) {}
    bool equals(const ArgBox &other) const override
    {
        const auto *o = dynamic_cast<const TypedArg *>(&other);
        return o && o->value == value;
    }
    std::size_t hash() const override { return cachedHash; }
    A value;
    std::size_t cachedHash;
};

struct ProviderKey {
    const void *origin = nullptr;
    std::shared_ptr<const ArgBox> arg;

    bool operator==(const ProviderKey &o) const
    {
        if (origin != o.origin || bool(arg) != bool(o.arg))
            return false;
        return !arg || arg->equals(*o.arg);
    }
};

struct ProviderKeyHash {
    std::size_t operator()(const ProviderKey &k) const
    {
        return std::hash<const void *>{}(k.origin) ^ (k.arg ? k.arg->hash() * 1099511628211ULL : 0);
    }
};

// ---------------------------------------------------------------------------
// Overrides replace a build when a container is made.

struct OverrideBox {
    virtual ~OverrideBox() = default;
};
template <typename F>
struct TypedOverride final : OverrideBox {
    explicit TypedOverride(F f) : fn(std::move(f)) {}
    F fn;
};

struct Override {
    const void *origin = nullptr;
    std::shared_ptr<const OverrideBox> build;
};

// ---------------------------------------------------------------------------
// Sources: a provider or a family member, anything that yields a T.

class SourceBase
{
public:
    virtual ~SourceBase() = default;
    [[nodiscard]] virtual ProviderKey key() const = 0;
    [[nodiscard]] virtual QString debugName() const = 0;
    [[nodiscard]] virtual Lifetime lifetime() const = 0;
    [[nodiscard]] virtual bool isScoped() const = 0;
    [[nodiscard]] virtual std::shared_ptr<NodeBase> createNode(Container &owner, const OverrideBox *override) const = 0;
};

template <typename T>
class Source : public SourceBase
{
public:
    using Value = T;
};

template <typename N>
class NotifierSource : public Source<typename N::State>
{
};

// ---------------------------------------------------------------------------
// Subscriptions end a listener when they go.

class Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<NodeBase> node, std::uint64_t id) : m_node(std::move(node)), m_id(id) {}
    ~Subscription() { cancel(); }
    Subscription(Subscription &&o) noexcept : m_node(std::move(o.m_node)), m_id(std::exchange(o.m_id, 0)) {}
    Subscription &operator=(Subscription &&o) noexcept
    {
        if (this != &o) {
            cancel();
            m_node = std::move(o.m_node);
            m_id = std::exchange(o.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;

    void cancel();
    [[nodiscard]] bool active() const { return m_id != 0 && !m_node.expired(); }

private:
    std::weak_ptr<NodeBase> m_node;
    std::uint64_t m_id = 0;
};

// ---------------------------------------------------------------------------
// Nodes: the state of one provider in one container.

class NodeBase : public std::enable_shared_from_this<NodeBase>
{
public:
    NodeBase(Container &owner, ProviderKey key, QString name, Lifetime lifetime)
        : owner(owner), key(std::move(key)), name(std::move(name)), lifetime(lifetime)
    {
    }
    virtual ~NodeBase() = default;
    NodeBase(const NodeBase &) = delete;
    NodeBase &operator=(const NodeBase &) = delete;

    struct Dep {
        std::weak_ptr<NodeBase> node;
        std::uint64_t seen = 0;
        std::function<bool(NodeBase &)> selectChanged; // for watches of a selected part
    };

    Container &owner;
    ProviderKey key;
    QString name;
    Lifetime lifetime;
    std::uint64_t version = 0;
    bool initialized = false;
    bool dirty = false;
    bool building = false;
    bool mounted = true;
    bool disposalQueued = false;
    std::vector<Dep> deps;
    std::unordered_map<NodeBase *, int> dependents;
    std::vector<std::function<void()>> disposers;
    std::vector<Subscription> buildSubscriptions;

    [[nodiscard]] std::size_t observerCount() const
    {
        std::size_t n = listenerCount();
        for (const auto &[d, c] : dependents)
            n += std::size_t(c);
        return n;
    }

    virtual void attached() {}
    virtual void runBuild(Ref &ref) = 0;
    virtual void fail(std::exception_ptr error) = 0;
    virtual void notifyListeners() = 0;
    virtual void applyPending() {}
    [[nodiscard]] virtual std::size_t listenerCount() const = 0;
    virtual void removeListener(std::uint64_t id) = 0;
};

// ---------------------------------------------------------------------------

class Container
{
public:
    using PostHook = std::function<void(std::function<void()>)>;

    explicit Container(std::vector<Override> overrides = {});
    /// A nested scope: serves the providers it overrides and the scoped ones;
    /// everything else comes from the parent. It must end before its parent.
    Container(Container &parent, std::vector<Override> overrides);
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    /// The current value; builds the provider when needed. An auto-dispose
    /// provider that nothing watches is dropped again on the next turn.
    template <typename T>
    T read(const Source<T> &p);

    template <typename N>
    std::shared_ptr<N> notifier(const NotifierSource<N> &p);

    /// Calls `cb(previous, next)` after each change; with fireImmediately it is
    /// called at once with no previous value.
    template <typename T>
    [[nodiscard]] Subscription listen(const Source<T> &p,
                                      std::function<void(const std::optional<T> &, const T &)> cb,
                                      bool fireImmediately = false);

    /// Listeners hear of the changes made inside once, when it returns.
    void batch(const std::function<void()> &fn);

    /// Waits until the asynchronous provider holds data (or fails).
    template <typename T>
    QCoro::Task<T> future(const Source<AsyncValue<T>> &p);

    /// How work is put on the next turn of the UI event loop (disposals).
    void setPostHook(PostHook hook);
    /// Alive while the container is; asynchronous continuations check it.
    [[nodiscard]] std::weak_ptr<const void> token() const { return m_alive; }

    /// Where errors of listeners are reported; qWarning by default.
    static void setErrorReporter(std::function<void(const QString &)> reporter);
    static void reportError(const QString &text);

    // Test hooks.
    template <typename T>
    [[nodiscard]] int buildCount(const Source<T> &p)
    {
        Container &c = owningContainer(p);
        auto it = c.m_buildCounts.find(p.key());
        return it == c.m_buildCounts.end() ? 0 : it->second;
    }
    template <typename T>
    [[nodiscard]] std::size_t observerCount(const Source<T> &p)
    {
        auto n = existing(p);
        return n ? n->observerCount() : 0;
    }
    template <typename T>
    [[nodiscard]] bool exists(const Source<T> &p)
    {
        return existing(p) != nullptr;
    }
    /// Disposes at once every auto-dispose node that nothing observes.
    void collectGarbage();

    // ---- used by nodes, refs and notifiers
    std::shared_ptr<NodeBase> nodeFor(const SourceBase &p);
    void refresh(NodeBase &n);
    void beginChange();
    void endChange();
    void markChanged(NodeBase &n);
    void addDependency(NodeBase &self, const std::shared_ptr<NodeBase> &input, std::function<bool(NodeBase &)> select);
    void maybeScheduleDisposal(NodeBase &n);
    void checkThread() const;

private:
    Container &owningContainer(const SourceBase &p);
    std::shared_ptr<NodeBase> existing(const SourceBase &p);
    void build(NodeBase &n);
    void dispose(NodeBase &n);
    void releaseInputs(NodeBase &n, std::vector<NodeBase::Dep> deps);
    void markDependentsStale(NodeBase &n);
    void enqueue(NodeBase &n);
    void flush();
    void post(std::function<void()> fn);
    Container &root() { return m_parent ? m_parent->root() : *this; }

    Container *m_parent = nullptr;
    QThread *m_thread = nullptr;
    std::unordered_map<const void *, std::shared_ptr<const OverrideBox>> m_overrides;
    std::unordered_map<ProviderKey, std::shared_ptr<NodeBase>, ProviderKeyHash> m_nodes;
    std::unordered_map<ProviderKey, int, ProviderKeyHash> m_buildCounts;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    PostHook m_postHook;
    bool m_destroying = false;
    // Root only: the change in progress and the listeners waiting for its end.
    int m_depth = 0;
    bool m_flushing = false;
    std::deque<std::pair<NodeBase *, std::weak_ptr<NodeBase>>> m_pending;
    std::unordered_set<NodeBase *> m_pendingSet;
};

// ---------------------------------------------------------------------------
// Ref: what a build sees.

template <typename T, typename S>
struct Selection {
    const Source<T> &source;
    std::function<S(const T &)> fn;
};

/// A part of a provider's value; a watch of it re-runs only when that part changes.
template <typename T, typename F>
auto select(const Source<T> &p, F f) -> Selection<T, std::decay_t<std::invoke_result_t<F, const T &>>>
{
    using S = std::decay_t<std::invoke_result_t<F, const T &>>;
    return Selection<T, S>{p, [f](const T &v) -> S { return std::invoke(f, v); }};
}

class Ref
{
public:
    Ref(Container &c, NodeBase &self) : m_c(c), m_self(self) {}

    template <typename T>
    const T &watch(const Source<T> &p)
    {
        auto node = m_c.nodeFor(p);
        m_c.refresh(*node);
        m_c.addDependency(m_self, node, {});
        return static_cast<ValueNode<T> &>(*node).get();
    }

    template <typename T, typename S>
    S watch(const Selection<T, S> &sel)
    {
        auto node = m_c.nodeFor(sel.source);
        m_c.refresh(*node);
        auto &vn = static_cast<ValueNode<T> &>(*node);
        auto changedFn = [fn = sel.fn, last = std::make_shared<std::optional<S>>()](NodeBase &n) -> bool {
            auto &v = static_cast<ValueNode<T> &>(n);
            if (v.error || !v.value)
                return true;
            S now = fn(*v.value);
            if (*last && **last == now)
                return false;
            *last = std::move(now);
            return true;
        };
        m_c.addDependency(m_self, node, changedFn);
        if (vn.error)
            std::rethrow_exception(vn.error);
        S current = sel.fn(*vn.value);
        changedFn(*node); // records the part seen now
        return current;
    }

    template <typename T>
    T read(const Source<T> &p)
    {
        return m_c.read(p);
    }

    template <typename N>
    std::shared_ptr<N> notifier(const NotifierSource<N> &p)
    {
        return m_c.notifier(p);
    }

    /// A listener that lives until the next build or the disposal of this provider.
    template <typename T>
    void listen(const Source<T> &p, std::function<void(const std::optional<T> &, const T &)> cb,
                bool fireImmediately = false)
    {
        m_self.buildSubscriptions.push_back(m_c.listen(p, std::move(cb), fireImmediately));
    }

    void onDispose(std::function<void()> fn) { m_self.disposers.push_back(std::move(fn)); }
    [[nodiscard]] Container &container() { return m_c; }

private:
    Container &m_c;
    NodeBase &m_self;
};

// ---------------------------------------------------------------------------

template <typename T>
class ValueNode : public NodeBase
{
public:
    using Callback = std::function<void(const std::optional<T> &, const T &)>;
    struct Listener {
        Callback cb;
        std::optional<T> last;
    };

    ValueNode(Container &owner, ProviderKey key, QString name, Lifetime lifetime, EqFn<T> eq)
        : NodeBase(owner, std::move(key), std::move(name), lifetime), eq(std::move(eq))
    {
    }

    std::optional<T> value;
    std::exception_ptr error;
    EqFn<T> eq;
    std::map<std::uint64_t, Listener> listeners;
    std::uint64_t nextListener = 1;
    std::optional<T> pendingDuringBuild;

    const T &get() const
    {
        if (error)
            std::rethrow_exception(error);
        return *value;
    }

    /// True when the value changed by this provider's comparison.
    bool assign(T v)
    {
        if (value && !error && eq(*value, v))
            return false;
        value = std::move(v);
        error = nullptr;
        ++version;
        return true;
    }

    void fail(std::exception_ptr e) override
    {
        error = std::move(e);
        ++version;
    }

    void applyPending() override
    {
        if (pendingDuringBuild) {
            assign(std::move(*pendingDuringBuild));
            pendingDuringBuild.reset();
        }
    }

    std::size_t listenerCount() const override { return listeners.size(); }

    void removeListener(std::uint64_t id) override
    {
        if (listeners.erase(id) > 0)
            owner.maybeScheduleDisposal(*this);
    }

    std::uint64_t addListener(Callback cb)
    {
        const auto id = nextListener++;
        listeners.emplace(id, Listener{std::move(cb), error ? std::nullopt : value});
        return id;
    }

    void notifyListeners() override
    {
        if (error || !value)
            return;
        std::vector<std::uint64_t> ids;
        ids.reserve(listeners.size());
        for (const auto &[id, l] : listeners)
            ids.push_back(id);
        auto self = shared_from_this();
        for (auto id : ids) {
            auto it = listeners.find(id);
            if (it == listeners.end() || !value)
                continue;
            if (it->second.last && eq(*it->second.last, *value))
                continue;
            std::optional<T> prev = std::exchange(it->second.last, *value);
            const T next = *value;
            Callback cb = it->second.cb;
            try {
                cb(prev, next);
            } catch (const std::exception &e) {
                Container::reportError(QStringLiteral("listener of %1 failed: %2").arg(name, QString::fromUtf8(e.what())));
            } catch (...) {
                Container::reportError(QStringLiteral("listener of %1 failed").arg(name));
            }
        }
    }
};

template <typename T>
class ComputedNode final : public ValueNode<T>
{
public:
    using ValueNode<T>::ValueNode;
    std::function<T(Ref &)> fn;
    void runBuild(Ref &ref) override { this->assign(fn(ref)); }
};

// ---------------------------------------------------------------------------
// Notifiers own a state and the commands that change it.

class NotifierBase
{
public:
    virtual ~NotifierBase() = default;
    /// False once its provider was disposed (or its container ended).
    [[nodiscard]] bool mounted() const
    {
        auto n = m_node.lock();
        return n && n->mounted;
    }
    [[nodiscard]] Container &container() const
    {
        if (!m_container)
            throw std::logic_error("notifier is not attached to a container");
        return *m_container;
    }
    /// Expires with the notifier; asynchronous continuations hold it weakly.
    [[nodiscard]] std::weak_ptr<const void> aliveToken() const { return m_alive; }

    void attach(std::weak_ptr<NodeBase> node, Container *container)
    {
        m_node = std::move(node);
        m_container = container;
    }

protected:
    std::weak_ptr<NodeBase> m_node;
    Container *m_container = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

template <typename T>
class Notifier : public NotifierBase
{
public:
    using State = T;

    virtual T build(Ref &ref) = 0;

    /// The current state (brought up to date first); rethrows a failed build;
    /// throws std::logic_error once the provider is disposed.
    [[nodiscard]] T state() const
    {
        auto n = std::static_pointer_cast<ValueNode<T>>(m_node.lock());
        if (!n)
            throw std::logic_error("notifier is disposed");
        if (n->mounted && !n->building)
            n->owner.refresh(*n);
        if (n->building && n->pendingDuringBuild)
            return *n->pendingDuringBuild;
        return n->get();
    }

    /// Assigns when the provider's comparison says it changed; nothing once unmounted.
    void setState(T value)
    {
        auto n = std::static_pointer_cast<ValueNode<T>>(m_node.lock());
        if (!n || !n->mounted)
            return;
        n->owner.checkThread();
        if (n->building) { // an emission during the build: applied right after it
            n->pendingDuringBuild = std::move(value);
            return;
        }
        n->owner.beginChange();
        if (n->assign(std::move(value)))
            n->owner.markChanged(*n);
        n->owner.endChange();
    }

    /// Assigns fn(state) when it differs; nothing once unmounted.
    void update(const std::function<T(const T &)> &fn)
    {
        if (mounted())
            setState(fn(state()));
    }

protected:
    /// The state as it stands, without building: none before the first build.
    [[nodiscard]] std::optional<T> currentState() const
    {
        auto n = std::static_pointer_cast<ValueNode<T>>(m_node.lock());
        if (!n || n->error)
            return std::nullopt;
        if (n->pendingDuringBuild)
            return n->pendingDuringBuild;
        return n->value;
    }
};

template <typename N>
class NotifierNode final : public ValueNode<typename N::State>
{
public:
    using T = typename N::State;
    using ValueNode<T>::ValueNode;
    std::shared_ptr<N> notifier;
    std::function<T(Ref &)> overrideBuild;

    void attached() override { notifier->attach(this->weak_from_this(), &this->owner); }
    void runBuild(Ref &ref) override { this->assign(overrideBuild ? overrideBuild(ref) : notifier->build(ref)); }
};

// ---------------------------------------------------------------------------
// Descriptors

namespace detail {
inline QString memberName(const QString &family, const QString &arg)
{
    return family + QLatin1Char('(') + arg + QLatin1Char(')');
}
} // namespace detail

/// A function of other providers.
template <typename T>
class Computed final : public Source<T>
{
public:
    using Fn = std::function<T(Ref &)>;

    Computed(QString name, Lifetime lifetime, Fn fn, EqFn<T> eq = defaultEq<T>())
        : m_name(std::move(name)), m_lifetime(lifetime), m_fn(std::move(fn)), m_eq(std::move(eq))
    {
    }
    /// The same provider, served by the innermost scope that reads it.
    [[nodiscard]] Computed scoped() const
    {
        Computed c = *this;
        c.m_scoped = true;
        return c;
    }

    ProviderKey key() const override { return {this, nullptr}; }
    QString debugName() const override { return m_name; }
    Lifetime lifetime() const override { return m_lifetime; }
    bool isScoped() const override { return m_scoped; }
    std::shared_ptr<NodeBase> createNode(Container &owner, const OverrideBox *ov) const override
    {
        auto n = std::make_shared<ComputedNode<T>>(owner, key(), m_name, m_lifetime, m_eq);
        n->fn = ov ? static_cast<const TypedOverride<Fn> *>(ov)->fn : m_fn;
        return n;
    }

    [[nodiscard]] Override overrideWith(Fn fn) const
    {
        return {this, std::make_shared<TypedOverride<Fn>>(std::move(fn))};
    }
    [[nodiscard]] Override overrideWithValue(T value) const
    {
        return overrideWith([value](Ref &) { return value; });
    }

private:
    QString m_name;
    Lifetime m_lifetime;
    Fn m_fn;
    EqFn<T> m_eq;
    bool m_scoped = false;
};

/// A provider whose state a notifier of class N owns.
template <typename N>
class NotifierProvider final : public NotifierSource<N>
{
public:
    using T = typename N::State;
    using Fn = std::function<T(Ref &)>;
    using Factory = std::function<std::shared_ptr<N>()>;

    NotifierProvider(QString name, Lifetime lifetime, EqFn<T> eq = defaultEq<T>(),
                     Factory factory = [] { return std::make_shared<N>(); })
        : m_name(std::move(name)), m_lifetime(lifetime), m_eq(std::move(eq)), m_factory(std::move(factory))
    {
    }
    [[nodiscard]] NotifierProvider scoped() const
    {
        NotifierProvider c = *this;
        c.m_scoped = true;
        return c;
    }

    ProviderKey key() const override { return {this, nullptr}; }
    QString debugName() const override { return m_name; }
    Lifetime lifetime() const override { return m_lifetime; }
    bool isScoped() const override { return m_scoped; }
    std::shared_ptr<NodeBase> createNode(Container &owner, const OverrideBox *ov) const override
    {
        auto n = std::make_shared<NotifierNode<N>>(owner, key(), m_name, m_lifetime, m_eq);
        n->notifier = m_factory();
        if (ov)
            n->overrideBuild = static_cast<const TypedOverride<Fn> *>(ov)->fn;
        return n;
    }

    /// Replaces the notifier's build (a start-up seed, or a test's value).
    [[nodiscard]] Override overrideWith(Fn fn) const
    {
        return {this, std::make_shared<TypedOverride<Fn>>(std::move(fn))};
    }
    [[nodiscard]] Override overrideWithValue(T value) const
    {
        return overrideWith([value](Ref &) { return value; });
    }

private:
    QString m_name;
    Lifetime m_lifetime;
    EqFn<T> m_eq;
    Factory m_factory;
    bool m_scoped = false;
};

/// One notifier provider per argument value; equal arguments share a member.
template <typename N, typename A>
class NotifierFamily
{
public:
    using T = typename N::State;
    using Fn = std::function<T(Ref &, const A &)>;
    using Factory = std::function<std::shared_ptr<N>(const A &)>;

    class Member final : public NotifierSource<N>
    {
    public:
        Member(const NotifierFamily &f, A arg)
            : m_family(&f), m_key{&f, std::make_shared<TypedArg<A>>(std::move(arg))}
        {
        }
        const A &arg() const { return static_cast<const TypedArg<A> &>(*m_key.arg).value; }
        ProviderKey key() const override { return m_key; }
        QString debugName() const override { return detail::memberName(m_family->m_name, argText(arg())); }
        Lifetime lifetime() const override { return m_family->m_lifetime; }
        bool isScoped() const override { return m_family->m_scoped; }
        std::shared_ptr<NodeBase> createNode(Container &owner, const OverrideBox *ov) const override
        {
            auto n = std::make_shared<NotifierNode<N>>(owner, m_key, debugName(), lifetime(), m_family->m_eq);
            n->notifier = m_family->m_factory(arg());
            if (ov) {
                auto fn = static_cast<const TypedOverride<Fn> *>(ov)->fn;
                n->overrideBuild = [fn, a = arg()](Ref &ref) { return fn(ref, a); };
            }
            return n;
        }

    private:
        const NotifierFamily *m_family;
        ProviderKey m_key;
    };

    NotifierFamily(QString name, Lifetime lifetime, EqFn<T> eq = defaultEq<T>(),
                   Factory factory = [](const A &a) { return std::make_shared<N>(a); })
        : m_name(std::move(name)), m_lifetime(lifetime), m_eq(std::move(eq)), m_factory(std::move(factory))
    {
    }
    [[nodiscard]] Member operator()(A arg) const { return Member(*this, std::move(arg)); }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] Override overrideWith(Fn fn) const
    {
        return {this, std::make_shared<TypedOverride<Fn>>(std::move(fn))};
    }

private:
    QString m_name;
    Lifetime m_lifetime;
    EqFn<T> m_eq;
    Factory m_factory;
    bool m_scoped = false;
};

/// One computed provider per argument value.
template <typename T, typename A>
class ComputedFamily
{
public:
    using Fn = std::function<T(Ref &, const A &)>;

    class Member final : public Source<T>
    {
    public:
        Member(const ComputedFamily &f, A arg) : m_family(&f), m_key{&f, std::make_shared<TypedArg<A>>(std::move(arg))}
        {
        }
        const A &arg() const { return static_cast<const TypedArg<A> &>(*m_key.arg).value; }
        ProviderKey key() const override { return m_key; }
        QString debugName() const override { return detail::memberName(m_family->m_name, argText(arg())); }
        Lifetime lifetime() const override { return m_family->m_lifetime; }
        bool isScoped() const override { return m_family->m_scoped; }
        std::shared_ptr<NodeBase> createNode(Container &owner, const OverrideBox *ov) const override
        {
            auto n = std::make_shared<ComputedNode<T>>(owner, m_key, debugName(), lifetime(), m_family->m_eq);
            auto fn = ov ? static_cast<const TypedOverride<Fn> *>(ov)->fn : m_family->m_fn;
            n->fn = [fn, a = arg()](Ref &ref) { return fn(ref, a); };
            return n;
        }

    private:
        const ComputedFamily *m_family;
        ProviderKey m_key;
    };

    ComputedFamily(QString name, Lifetime lifetime, Fn fn, EqFn<T> eq = defaultEq<T>())
        : m_name(std::move(name)), m_lifetime(lifetime), m_fn(std::move(fn)), m_eq(std::move(eq))
    {
    }
    [[nodiscard]] ComputedFamily scoped() const
    {
        ComputedFamily c = *this;
        c.m_scoped = true;
        return c;
    }
    [[nodiscard]] Member operator()(A arg) const { return Member(*this, std::move(arg)); }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] Override overrideWith(Fn fn) const
    {
        return {this, std::make_shared<TypedOverride<Fn>>(std::move(fn))};
    }

private:
    QString m_name;
    Lifetime m_lifetime;
    Fn m_fn;
    EqFn<T> m_eq;
    bool m_scoped = false;
};

// ---------------------------------------------------------------------------
// Asynchronous notifiers: a watched stream, and a future per build.

/// Follows a stream (a watched query): loading until its first emission, then
/// data (or error) for each one. The subscription ends with the build.
template <typename T>
class StreamNotifier : public Notifier<AsyncValue<T>>
{
public:
    using OnData = std::function<void(T)>;
    using OnError = std::function<void(std::exception_ptr)>;
    /// Starts the stream; returns how to stop it.
    using Subscribe = std::function<std::function<void()>(Ref &, OnData, OnError)>;

    explicit StreamNotifier(Subscribe subscribe = {}) : m_subscribe(std::move(subscribe)) {}

    AsyncValue<T> build(Ref &ref) override
    {
        const auto gen = ++m_generation;
        auto previous = this->currentState();
        std::optional<T> carried = previous ? previous->value() : std::nullopt;
        auto stop = subscribe(
            ref,
            [this, alive = this->aliveToken(), gen](T v) {
                if (!alive.expired() && gen == m_generation)
                    this->setState(AsyncValue<T>::data(std::move(v)));
            },
            [this, alive = this->aliveToken(), gen](std::exception_ptr e) {
                if (alive.expired() || gen != m_generation)
                    return;
                auto cur = this->currentState();
                this->setState(AsyncValue<T>::error(e, cur ? cur->value() : std::nullopt));
            });
        if (stop)
            ref.onDispose(std::move(stop));
        return AsyncValue<T>::loading(std::move(carried));
    }

protected:
    virtual std::function<void()> subscribe(Ref &ref, OnData onData, OnError onError)
    {
        return m_subscribe ? m_subscribe(ref, std::move(onData), std::move(onError)) : std::function<void()>{};
    }

private:
    Subscribe m_subscribe;
    std::uint64_t m_generation = 0;
};

/// Runs a task on each build; only the latest build's result is applied, and
/// only while mounted.
template <typename T>
class FutureNotifier : public Notifier<AsyncValue<T>>
{
public:
    using Start = std::function<QCoro::Task<T>(Ref &)>;

    explicit FutureNotifier(Start start = {}) : m_start(std::move(start)) {}

    AsyncValue<T> build(Ref &ref) override
    {
        const auto gen = ++m_generation;
        auto previous = this->currentState();
        std::optional<T> carried = previous ? previous->value() : std::nullopt;
        run(this->aliveToken(), this, gen, start(ref));
        return AsyncValue<T>::loading(std::move(carried));
    }

protected:
    virtual QCoro::Task<T> start(Ref &ref) { return m_start(ref); }

private:
    static QCoro::Task<> run(std::weak_ptr<const void> alive, FutureNotifier *self, std::uint64_t gen,
                             QCoro::Task<T> task)
    {
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        if (alive.expired() || !self->mounted() || gen != self->m_generation)
            co_return;
        if (error) {
            auto cur = self->currentState();
            self->setState(AsyncValue<T>::error(error, cur ? cur->value() : std::nullopt));
        } else {
            self->setState(AsyncValue<T>::data(std::move(*result)));
        }
    }

    Start m_start;
    std::uint64_t m_generation = 0;
};

template <typename T>
using StreamProvider = NotifierProvider<StreamNotifier<T>>;
template <typename T>
using FutureProvider = NotifierProvider<FutureNotifier<T>>;

template <typename T>
StreamProvider<T> makeStreamProvider(QString name, Lifetime lifetime, typename StreamNotifier<T>::Subscribe subscribe,
                                     EqFn<AsyncValue<T>> eq = defaultEq<AsyncValue<T>>())
{
    return StreamProvider<T>(std::move(name), lifetime, std::move(eq),
                             [subscribe] { return std::make_shared<StreamNotifier<T>>(subscribe); });
}

template <typename T>
FutureProvider<T> makeFutureProvider(QString name, Lifetime lifetime, typename FutureNotifier<T>::Start start,
                                     EqFn<AsyncValue<T>> eq = defaultEq<AsyncValue<T>>())
{
    return FutureProvider<T>(std::move(name), lifetime, std::move(eq),
                             [start] { return std::make_shared<FutureNotifier<T>>(start); });
}

// ---------------------------------------------------------------------------
// Container templates

template <typename T>
T Container::read(const Source<T> &p)
{
    auto node = nodeFor(p);
    refresh(*node);
    maybeScheduleDisposal(*node);
    return static_cast<ValueNode<T> &>(*node).get();
}

template <typename N>
std::shared_ptr<N> Container::notifier(const NotifierSource<N> &p)
{
    auto node = nodeFor(p);
    refresh(*node);
    maybeScheduleDisposal(*node);
    return static_cast<NotifierNode<N> &>(*node).notifier;
}

template <typename T>
Subscription Container::listen(const Source<T> &p, std::function<void(const std::optional<T> &, const T &)> cb,
                               bool fireImmediately)
{
    auto node = nodeFor(p);
    refresh(*node);
    auto &vn = static_cast<ValueNode<T> &>(*node);
    const auto id = vn.addListener(cb);
    Subscription sub(node, id);
    if (fireImmediately && vn.value && !vn.error) {
        const T now = *vn.value;
        try {
            cb(std::nullopt, now);
        } catch (const std::exception &e) {
            reportError(QStringLiteral("listener of %1 failed: %2").arg(vn.name, QString::fromUtf8(e.what())));
        } catch (...) {
            reportError(QStringLiteral("listener of %1 failed").arg(vn.name));
        }
    }
    return sub;
}

template <typename T>
QCoro::Task<T> Container::future(const Source<AsyncValue<T>> &p)
{
    const AsyncValue<T> now = read(p);
    if (now.hasData())
        co_return *now.value();
    if (now.hasError())
        std::rethrow_exception(now.errorPtr());
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> done = promise->future();
    auto holder = std::make_shared<std::optional<Subscription>>();
    *holder = listen<AsyncValue<T>>(p, [promise, holder](const std::optional<AsyncValue<T>> &, const AsyncValue<T> &v) {
        if (v.isLoading() || !*holder)
            return;
        if (v.hasError())
            promise->setException(v.errorPtr());
        else
            promise->addResult(*v.value());
        promise->finish();
        holder->reset();
    });
    co_return co_await done;
}

} // namespace quorvel::state
