#include "providers/state/container.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

namespace quorvel::state {

namespace {

std::function<void(const QString &)> &errorReporter()
{
    static std::function<void(const QString &)> reporter;
    return reporter;
}

// Runs a node's clean-up callbacks; a failing one is reported and the rest still run.
void runDisposers(NodeBase &n)
{
    auto disposers = std::move(n.disposers);
    n.disposers.clear();
    for (auto &fn : disposers) {
        try {
            fn();
        } catch (const std::exception &e) {
            Container::reportError(QStringLiteral("onDispose of %1 failed: %2").arg(n.name, QString::fromUtf8(e.what())));
        } catch (...) {
            Container::reportError(QStringLiteral("onDispose of %1 failed").arg(n.name));
        }
    }
}

} // namespace

void Subscription::cancel()
{
    if (m_id == 0)
        return;
    const auto id = std::exchange(m_id, 0);
    if (auto node = m_node.lock())
        node->removeListener(id);
    m_node.reset();
}

Container::Container(std::vector<Override> overrides) : m_thread(QThread::currentThread())
{
    for (auto &o : overrides)
        m_overrides[o.origin] = std::move(o.build);
}

Container::Container(Container &parent, std::vector<Override> overrides)
    : m_parent(&parent), m_thread(QThread::currentThread())
{
    parent.checkThread();
    for (auto &o : overrides)
        m_overrides[o.origin] = std::move(o.build);
}

Container::~Container()
{
    m_destroying = true;
    // Every node is unmounted first, so clean-up code that writes state finds
    // nothing mounted; then the edges into a parent scope are released.
    std::vector<std::shared_ptr<NodeBase>> nodes;
    nodes.reserve(m_nodes.size());
    for (auto &[k, n] : m_nodes)
        nodes.push_back(n);
    for (auto &n : nodes)
        n->mounted = false;
    for (auto &n : nodes) {
        runDisposers(*n);
        n->buildSubscriptions.clear();
    }
    for (auto &n : nodes) {
        for (auto &d : n->deps) {
            auto input = d.node.lock();
            if (input && &input->owner != this) {
                auto it = input->dependents.find(n.get());
                if (it != input->dependents.end() && --it->second <= 0)
                    input->dependents.erase(it);
                input->owner.maybeScheduleDisposal(*input);
            }
        }
        n->deps.clear();
        n->dependents.clear();
    }
    m_nodes.clear();
}

void Container::setPostHook(PostHook hook)
{
    root().m_postHook = std::move(hook);
}

void Container::setErrorReporter(std::function<void(const QString &)> reporter)
{
    errorReporter() = std::move(reporter);
}

void Container::reportError(const QString &text)
{
    if (errorReporter())
        errorReporter()(text);
    else
        qWarning().noquote() << text;
}

void Container::checkThread() const
{
    if (QThread::currentThread() != m_thread)
        throw std::logic_error("the state container is used from another thread than its own");
}

Container &Container::owningContainer(const SourceBase &p)
{
    Container *c = this;
    const void *origin = p.key().origin;
    while (c->m_parent && !p.isScoped() && !c->m_overrides.contains(origin))
        c = c->m_parent;
    return *c;
}

std::shared_ptr<NodeBase> Container::existing(const SourceBase &p)
{
    Container &c = owningContainer(p);
    auto it = c.m_nodes.find(p.key());
    return it == c.m_nodes.end() ? nullptr : it->second;
}

std::shared_ptr<NodeBase> Container::nodeFor(const SourceBase &p)
{
    checkThread();
    Container &c = owningContainer(p);
    if (c.m_destroying)
        throw std::logic_error("the state container is ending");
    const ProviderKey key = p.key();
    if (auto it = c.m_nodes.find(key); it != c.m_nodes.end())
        return it->second;
    auto ov = c.m_overrides.find(key.origin);
    auto node = p.createNode(c, ov == c.m_overrides.end() ? nullptr : ov->second.get());
    c.m_nodes.emplace(key, node);
    node->attached();
    return node;
}

void Container::refresh(NodeBase &n)
{
    if (!n.mounted)
        return;
    if (!n.initialized) {
        n.owner.build(n);
        return;
    }
    if (!n.dirty || n.building)
        return;
    bool changed = false;
    for (auto &dep : n.deps) {
        auto input = dep.node.lock();
        if (!input || !input->mounted) {
            changed = true;
            break;
        }
        refresh(*input);
        if (input->version == dep.seen)
            continue;
        dep.seen = input->version;
        if (!dep.selectChanged || dep.selectChanged(*input)) {
            changed = true;
            break;
        }
    }
    n.dirty = false;
    if (changed)
        n.owner.build(n);
}

void Container::build(NodeBase &n)
{
    if (n.building)
        throw std::logic_error(("dependency cycle at " + n.name).toStdString());
    auto keep = n.shared_from_this();
    ++m_buildCounts[n.key];
    auto oldDeps = std::move(n.deps);
    n.deps.clear();
    auto oldSubscriptions = std::move(n.buildSubscriptions);
    n.buildSubscriptions.clear();
    runDisposers(n);
    n.building = true;
    n.dirty = false;
    Ref ref(*this, n);
    try {
        n.runBuild(ref);
    } catch (...) {
        n.fail(std::current_exception());
    }
    n.building = false;
    n.initialized = true;
    n.applyPending();
    releaseInputs(n, std::move(oldDeps));
    oldSubscriptions.clear();
}

void Container::addDependency(NodeBase &self, const std::shared_ptr<NodeBase> &input,
                              std::function<bool(NodeBase &)> select)
{
    self.deps.push_back({input, input->version, std::move(select)});
    ++input->dependents[&self];
}

void Container::releaseInputs(NodeBase &n, std::vector<NodeBase::Dep> deps)
{
    for (auto &d : deps) {
        auto input = d.node.lock();
        if (!input)
            continue;
        auto it = input->dependents.find(&n);
        if (it != input->dependents.end() && --it->second <= 0)
            input->dependents.erase(it);
        input->owner.maybeScheduleDisposal(*input);
    }
}

void Container::maybeScheduleDisposal(NodeBase &n)
{
    if (n.lifetime != Lifetime::AutoDispose || !n.mounted || n.disposalQueued || n.owner.m_destroying)
        return;
    if (n.observerCount() > 0)
        return;
    n.disposalQueued = true;
    std::weak_ptr<NodeBase> weak = n.weak_from_this();
    n.owner.post([weak] {
        auto node = weak.lock();
        if (!node)
            return;
        node->disposalQueued = false;
        if (node->mounted && node->observerCount() == 0 && !node->owner.m_destroying)
            node->owner.dispose(*node);
    });
}

void Container::dispose(NodeBase &n)
{
    auto keep = n.shared_from_this();
    n.mounted = false;
    runDisposers(n);
    n.buildSubscriptions.clear();
    auto deps = std::move(n.deps);
    n.deps.clear();
    m_nodes.erase(n.key);
    releaseInputs(n, std::move(deps));
}

void Container::collectGarbage()
{
    checkThread();
    bool again = true;
    while (again) {
        again = false;
        std::vector<std::shared_ptr<NodeBase>> idle;
        for (auto &[k, n] : m_nodes) {
            if (n->lifetime == Lifetime::AutoDispose && n->mounted && n->observerCount() == 0)
                idle.push_back(n);
        }
        for (auto &n : idle) {
            if (n->mounted && n->observerCount() == 0) {
                dispose(*n);
                again = true;
            }
        }
    }
}

void Container::post(std::function<void()> fn)
{
    Container &r = root();
    if (r.m_postHook) {
        r.m_postHook(std::move(fn));
        return;
    }
    QMetaObject::invokeMethod(m_context.get(), std::move(fn), Qt::QueuedConnection);
}

void Container::beginChange()
{
    checkThread();
    ++root().m_depth;
}

void Container::endChange()
{
    Container &r = root();
    if (--r.m_depth == 0 && !r.m_flushing)
        r.flush();
}

void Container::batch(const std::function<void()> &fn)
{
    beginChange();
    try {
        fn();
    } catch (...) {
        endChange();
        throw;
    }
    endChange();
}

void Container::markChanged(NodeBase &n)
{
    if (n.listenerCount() > 0)
        enqueue(n);
    markDependentsStale(n);
}

void Container::markDependentsStale(NodeBase &n)
{
    for (auto &[d, count] : n.dependents) {
        if (d->dirty)
            continue;
        d->dirty = true;
        if (d->listenerCount() > 0)
            enqueue(*d);
        markDependentsStale(*d);
    }
}

void Container::enqueue(NodeBase &n)
{
    Container &r = root();
    if (r.m_pendingSet.insert(&n).second)
        r.m_pending.emplace_back(&n, n.weak_from_this());
}

void Container::flush()
{
    m_flushing = true;
    while (!m_pending.empty()) {
        auto [raw, weak] = m_pending.front();
        m_pending.pop_front();
        m_pendingSet.erase(raw);
        auto node = weak.lock();
        if (!node)
            continue;
        if (!node->mounted)
            continue;
        try {
            refresh(*node);
        } catch (const std::exception &e) {
            reportError(QStringLiteral("refresh of %1 failed: %2").arg(node->name, QString::fromUtf8(e.what())));
            continue;
        }
        node->notifyListeners();
    }
    m_pendingSet.clear();
    m_flushing = false;
}

} // namespace quorvel::state
