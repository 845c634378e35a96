#pragma once
// Back navigation has one way in: Escape, Alt+Left and the mouse back button (and calls of
// dispatch()) go to the BackDispatcher, which hands them to the top of a stack of handlers.
// A handler is either a BackHandler element (QML: enabled ones stack in the order they were
// enabled; the top one takes the back) or a function pushed from JS or C++ that says
// whether it took it (false: the next one below is asked). Whatever shows above a page
// (sheet, popup, dialog, search mode) enables its handler while shown, so the back always
// closes the innermost thing first.

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace quorvel::widgets {

class BackHandler;

class BackDispatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Source { Programmatic, EscapeKey, AltLeft, MouseBack, BackKey };
    Q_ENUM(Source)
    using Handler = std::function<bool(Source)>;

    /// The process-wide dispatcher (it filters the application's window input once made).
    static BackDispatcher *instance();
    static BackDispatcher *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] int count() const { return static_cast<int>(m_entries.size()); }

    /// Pushes a handler; returns its id for remove(). The handler is dropped on its own when
    /// `owner` (if given) is destroyed.
    int push(Handler handler, QObject *owner = nullptr);
    /// JS form: `fn(source)` returns true when it took the back.
    Q_INVOKABLE int push(const QJSValue &fn, QObject *owner = nullptr);
    Q_INVOKABLE void remove(int id);
    /// Offers a back to the handlers from the top; returns whether one took it. When none
    /// did, unhandled() is emitted (the shell decides what a back on the bare page means).
    Q_INVOKABLE bool dispatch(quorvel::widgets::BackDispatcher::Source source = Programmatic);

    void addHandler(BackHandler *handler);
    void removeHandler(BackHandler *handler);

signals:
    void countChanged();
    void unhandled(quorvel::widgets::BackDispatcher::Source source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit BackDispatcher(QObject *parent = nullptr);
    struct Entry {
        int id;
        Handler handler;
        QPointer<QObject> owner;
        bool hasOwner;
        QPointer<BackHandler> element;
    };
    void refreshActive();
    std::vector<Entry> m_entries;
    int m_nextId = 1;
};

/// Declarative handler: while enabled (and alive) it sits on the dispatcher's stack, above
/// everything enabled before it, and each back that reaches it emits activated().
class BackHandler : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    explicit BackHandler(QObject *parent = nullptr);
    ~BackHandler() override;

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// True while it is the top of the stack (the next back goes to it).
    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool active);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void enabledChanged();
    void activeChanged();
    void activated(quorvel::widgets::BackDispatcher::Source source);

private:
    void sync();
    bool m_enabled = true;
    bool m_complete = false;
    bool m_registered = false;
    bool m_active = false;
};

} // namespace quorvel::widgets
