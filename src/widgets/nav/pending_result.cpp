#include "widgets/nav/pending_result.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace quorvel::widgets {

PendingResult::PendingResult(QObject *parent)
    : QObject(parent)
{
}

QJSValue PendingResult::value() const
{
    if (!m_settled)
        return {};
    if (m_hasJs)
        return m_js;
    if (!m_variant.isValid())
        return {};
    if (auto *engine = qjsEngine(this))
        return engine->toScriptValue(m_variant);
    return {};
}

QVariant PendingResult::variant() const
{
    if (!m_settled)
        return {};
    if (m_hasJs)
        return m_js.isUndefined() || m_js.isNull() ? QVariant() : m_js.toVariant();
    return m_variant;
}

bool PendingResult::resolve(const QJSValue &value) { return settle(value, {}, false); }
bool PendingResult::reject(const QJSValue &error) { return settle(error, {}, true); }

bool PendingResult::resolveVariant(const QVariant &value)
{
    if (m_settled)
        return false;
    m_hasJs = false;
    return settle({}, value, false);
}

bool PendingResult::settle(const QJSValue &js, const QVariant &variant, bool rejected)
{
    if (m_settled)
        return false;
    m_settled = true;
    m_rejected = rejected;
    if (!variant.isValid()) {
        m_hasJs = true;
        m_js = js;
    }
    m_variant = variant;
    emit settledChanged();
    // Continuations never run inside the caller's resolve (it may be halfway through a pop).
    QMetaObject::invokeMethod(this, &PendingResult::deliver, Qt::QueuedConnection);
    return true;
}

void PendingResult::deliver()
{
    if (!m_delivered) {
        m_delivered = true;
        emit settled(variant(), m_rejected);
    }
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto &cb : callbacks)
        runCallback(cb.onResolved, cb.onRejected, cb.next);
}

void PendingResult::runCallback(const QJSValue &onResolved, const QJSValue &onRejected, PendingResult *next)
{
    const QJSValue arg = value();
    const QJSValue &fn = m_rejected ? onRejected : onResolved;
    if (!fn.isCallable()) {
        // No handler for this outcome: the chained result takes it over unchanged.
        if (next)
            next->settle(arg, {}, m_rejected);
        return;
    }
    const QJSValue ret = QJSValue(fn).call({arg});
    if (!next)
        return;
    if (ret.isError()) {
        next->reject(ret);
        return;
    }
    if (auto *inner = qobject_cast<PendingResult *>(ret.toQObject())) {
        QPointer<PendingResult> guard(next);
        inner->onSettled(next, [guard, inner](const QVariant &, bool rejected) {
            if (guard)
                guard->settle(inner->value(), {}, rejected);
        });
        return;
    }
    next->resolve(ret);
}

PendingResult *PendingResult::then(const QJSValue &onResolved, const QJSValue &onRejected)
{
    auto *next = new PendingResult(this);
    QJSEngine::setObjectOwnership(next, QJSEngine::CppOwnership);
    m_callbacks.push_back({onResolved, onRejected, next});
    if (m_settled && m_delivered)
        QMetaObject::invokeMethod(this, &PendingResult::deliver, Qt::QueuedConnection);
    return next;
}

void PendingResult::onSettled(QObject *context, std::function<void(const QVariant &, bool)> fn)
{
    if (m_settled && m_delivered) {
        QMetaObject::invokeMethod(context, [this, fn = std::move(fn), guard = QPointer<PendingResult>(this)] {
            if (guard)
                fn(variant(), m_rejected);
        }, Qt::QueuedConnection);
        return;
    }
    connect(this, &PendingResult::settled, context, [fn = std::move(fn)](const QVariant &v, bool rejected) {
        fn(v, rejected);
    }, Qt::SingleShotConnection);
}

PendingResult *PendingResult::resolved(const QVariant &value, QObject *parent)
{
    auto *result = new PendingResult(parent);
    result->resolveVariant(value);
    return result;
}

} // namespace quorvel::widgets

#include "moc_pending_result.cpp"
