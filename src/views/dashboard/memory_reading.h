#pragma once
// The memory card's reading. Every memory card of the process shows the same figure,
// so one reading serves them all: the client's resident memory plus, while the pipe to
// the core is up, the core's own figure. It is read once on the turn after the first
// card appears, then 2 s after each reading, for as long as a card is shown (nothing
// polls while no card looks at it).
#include "common/timer_source.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::dashboard {

/// The resident memory of this process in bytes, 0 when the system does not tell.
[[nodiscard]] qint64 processResidentBytes();

class MemoryReading : public QObject
{
    Q_OBJECT
public:
    /// Where the reading's parts come from; tests hand in fakes.
    struct Sources
    {
        std::function<qint64()> clientBytes;
        common::TimerSource *timers = nullptr;
    };

    static constexpr std::chrono::milliseconds kInterval{2000};

    [[nodiscard]] static MemoryReading &shared();
    /// Drops the shared reading (tests), so the next one starts from 0 with `sources`
    /// (the system's and the UI thread's timers when none are given).
    static void resetShared(Sources sources);
    static void resetShared();

    [[nodiscard]] qint64 bytes() const { return m_bytes; }
    [[nodiscard]] int viewers() const { return m_viewers; }

    /// A card appeared: the first one starts the polling.
    void addViewer();
    /// A card went away: the last one stops it.
    void removeViewer();
    /// One reading, stored when it ends.
    QCoro::Task<> readOnce();
    /// Asks the core to collect its garbage (a press on a memory card).
    void collectGarbage();

Q_SIGNALS:
    void bytesChanged();

private:
    explicit MemoryReading(Sources sources);
    void schedule(std::chrono::milliseconds delay);
    QCoro::Task<> pollOnce();

    Sources m_sources;
    qint64 m_bytes = 0;
    int m_viewers = 0;
    bool m_reading = false;
    std::optional<common::TimerSource::TimerId> m_next;
};

/// One memory card's view of the shared reading, as NumExt's traffic form.
class MemoryCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value NOTIFY changed)
    Q_PROPERTY(QString unit READ unit NOTIFY changed)
    /// Whether the card is on screen: only a card on screen counts as a viewer of the reading.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    explicit MemoryCardState(QObject *parent = nullptr);
    ~MemoryCardState() override;

    [[nodiscard]] QString value() const;
    [[nodiscard]] QString unit() const;
    Q_INVOKABLE void collectGarbage();
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);

Q_SIGNALS:
    void changed();
    void shownChanged();

private:
    void readingChanged();
    void tell();

    QPointer<MemoryReading> m_reading;
    bool m_shown = true;
    /// The figure the card shows; a newer reading may wait for the next timer tick.
    qint64 m_toldBytes = 0;
    QMetaObject::Connection m_waiting;
    QMetaObject::Connection m_waitingTimerGone;
};

} // namespace quorvel::dashboard
