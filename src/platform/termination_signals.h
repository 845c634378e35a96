#pragma once
// SIGTERM and SIGINT (a kill, the end of the desktop session, a stop of a user
// service, Ctrl+C in a terminal) as an ordinary request to exit: the handler
// only writes the signal's number to a pipe, and the event loop reads it and
// reports it, so whatever the client does to exit runs as usual, on the UI
// thread, outside the signal handler.
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace quorvel::platform {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    /// Takes over SIGTERM and SIGINT for the process; one at a time. Where the
    /// system has no such signals (Windows) it reports nothing.
    explicit TerminationSignals(QObject *parent = nullptr);
    /// Gives the signals back to their default action.
    ~TerminationSignals() override;

    /// Whether the handlers are installed.
    [[nodiscard]] bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    /// A termination signal arrived; `signal` is its number.
    void received(int signal);

private:
    void onReadable();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace quorvel::platform
