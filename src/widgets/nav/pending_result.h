#pragma once
// The one result type of everything that closes with a value: sheets, routes, dialogs and
// popups. A small promise: settled once, with a value ("none" is undefined) or an error.
//
// QML:  BaseNavigator.push(this, page).then(value => { ... })
//       then(onResolved[, onRejected]) returns a new PendingResult that settles with the
//       callback's return value (or follows it when that is a PendingResult); callbacks
//       always run from the event loop, never inside resolve(), also when already settled.
//       Because it has then(onResolved, onRejected), JS `Promise.resolve(pending)` adopts it.
// C++:  connect(result, &PendingResult::settled, ...) or result->onSettled(fn).
// Ownership: the producer keeps it (parent) until it settles; results made by then() are
// children of the result they follow, so a chain lives as long as its head.

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace quorvel::widgets {

class PendingResult : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool settled READ isSettled NOTIFY settledChanged)
    Q_PROPERTY(bool rejected READ isRejected NOTIFY settledChanged)
    Q_PROPERTY(QJSValue value READ value NOTIFY settledChanged)

public:
    explicit PendingResult(QObject *parent = nullptr);

    [[nodiscard]] bool isSettled() const { return m_settled; }
    [[nodiscard]] bool isRejected() const { return m_rejected; }
    /// The settled value (or error) as a script value; undefined while pending or for "none".
    [[nodiscard]] QJSValue value() const;
    /// The settled value for C++ callers; an invalid QVariant for "none".
    [[nodiscard]] QVariant variant() const;

    /// Settles with `value` (undefined = none). Only the first resolve or reject counts;
    /// returns whether this call settled it.
    Q_INVOKABLE bool resolve(const QJSValue &value = QJSValue());
    Q_INVOKABLE bool reject(const QJSValue &error = QJSValue());
    bool resolveVariant(const QVariant &value);

    Q_INVOKABLE quorvel::widgets::PendingResult *then(const QJSValue &onResolved,
                                                      const QJSValue &onRejected = QJSValue());
    /// C++ continuation, run from the event loop once settled (at once-queued when already).
    void onSettled(QObject *context, std::function<void(const QVariant &value, bool rejected)> fn);

    /// A result that is already settled with `value`.
    static PendingResult *resolved(const QVariant &value, QObject *parent = nullptr);

signals:
    void settledChanged();
    /// Emitted once, queued after the result settled.
    void settled(const QVariant &value, bool rejected);

private:
    bool settle(const QJSValue &js, const QVariant &variant, bool rejected);
    void deliver();
    void runCallback(const QJSValue &onResolved, const QJSValue &onRejected, PendingResult *next);

    struct Callback {
        QJSValue onResolved;
        QJSValue onRejected;
        QPointer<PendingResult> next;
    };
    bool m_settled = false;
    bool m_rejected = false;
    bool m_delivered = false;
    bool m_hasJs = false;
    QJSValue m_js;
    QVariant m_variant;
    std::vector<Callback> m_callbacks;
};

} // namespace quorvel::widgets
