// What the client learns while it runs: the core's status, groups, external
// providers, delays, traffic, logs and requests, the run time, a few platform
// facts and the busy flags. Nothing here is saved.
#pragma once

#include "providers/services.h"

#include "common/ids/fixed_list.h"
#include "models/log_entry.h"
#include "models/view_state.h"

namespace quorvel::common {
class AppPath;
class Picker;
} // namespace quorvel::common

namespace quorvel::providers {

template <typename T>
class ValueNotifier : public st::Notifier<T>
{
public:
    explicit ValueNotifier(T initial = T{}) : m_initial(std::move(initial)) {}
    T build(st::Ref &) override { return m_initial; }

private:
    T m_initial;
};

/// A bounded run-time list; every change publishes a new list object.
template <typename T>
class FixedListNotifier : public st::Notifier<common::FixedList<T>>
{
public:
    common::FixedList<T> build(st::Ref &) override { return common::FixedList<T>(0); }
    void add(const T &item)
    {
        if (!this->mounted())
            return;
        auto list = this->state().copyWith();
        list.add(item);
        this->setState(std::move(list));
    }
};

class Logs : public FixedListNotifier<models::Log>
{
public:
    /// Writes the whole list (not a filtered view), one entry's text form per
    /// line, and offers it in a save dialog as "Quorvel_<yyyy-MM-dd>.log" of
    /// today's local date. True when the user saved it. A failure of encoding,
    /// writing or copying reaches the caller; the temporary file goes either way.
    QCoro::Task<bool> exportLogs(common::Picker &picker, common::AppPath &paths);
};
class Requests : public FixedListNotifier<models::TrackerInfo>
{
public:
    void addRequest(const models::TrackerInfo &info) { add(info); }
};
class Traffics : public FixedListNotifier<models::Traffic>
{
public:
    void clear()
    {
        if (mounted())
            setState(common::FixedList<models::Traffic>(state().maxLength()));
    }
};
class TotalTraffic : public ValueNotifier<models::Traffic> {};
class Groups : public ValueNotifier<QList<models::Group>> {};
class Packages : public ValueNotifier<QList<models::Json>> {};

class Providers : public ValueNotifier<QList<models::ExternalProvider>>
{
public:
    /// Replaces the provider of the same name; nothing for none or an unknown name.
    void setProvider(const std::optional<models::ExternalProvider> &provider);
    /// The core's list; no reply gives an empty list, a bad reply fails and keeps the list.
    QCoro::Task<> syncProviders();
};

class DelayDataSource : public ValueNotifier<models::DelayMap>
{
public:
    void setDelay(const models::Delay &delay);
};

class SortNum : public ValueNotifier<qint64>
{
public:
    /// Adds one; returns the value before.
    qint64 add();
};

class CoreStatusNotifier : public ValueNotifier<models::CoreStatus>
{
public:
    CoreStatusNotifier() : ValueNotifier(models::CoreStatus::disconnected) {}
};
class RunTime : public ValueNotifier<std::optional<qint64>> {};
class Init : public ValueNotifier<bool> {};
class Version : public ValueNotifier<qint64> {};
class SystemBrightness : public ValueNotifier<models::Brightness>
{
public:
    SystemBrightness() : ValueNotifier(models::Brightness::dark) {}
};
class LocalIp : public ValueNotifier<std::optional<QString>> {};
class RealTunEnable : public ValueNotifier<bool> {};
class BatteryOptimizationDisable : public ValueNotifier<bool> {};

/// A busy flag that shows for at least one second from its latest start.
class Loading : public st::Notifier<bool>
{
public:
    explicit Loading(models::LoadingTag) {}
    bool build(st::Ref &ref) override;
    void start();
    void stop();

private:
    std::optional<qint64> m_startTime;
    std::optional<quint64> m_stopTimer;
    std::shared_ptr<common::TimerSource> m_timers;
    Clock m_clock;
};

class IsUpdating : public ValueNotifier<bool>
{
public:
    explicit IsUpdating(const QString &) {}
};

/// Identity of the delay map (its entry list), as for every other map state.
bool sameDelayMap(const models::DelayMap &a, const models::DelayMap &b);

extern const st::NotifierProvider<Logs> logsProvider;
extern const st::NotifierProvider<Requests> requestsProvider;
extern const st::NotifierProvider<Traffics> trafficsProvider;
extern const st::NotifierProvider<TotalTraffic> totalTrafficProvider;
extern const st::NotifierProvider<Groups> groupsProvider;
extern const st::NotifierProvider<Providers> providersProvider;
extern const st::NotifierProvider<Packages> packagesProvider;
extern const st::NotifierProvider<DelayDataSource> delayDataSourceProvider;
extern const st::NotifierProvider<SortNum> sortNumProvider;
extern const st::NotifierProvider<CoreStatusNotifier> coreStatusProvider;
extern const st::NotifierProvider<RunTime> runTimeProvider;
extern const st::NotifierProvider<Init> initProvider;
extern const st::NotifierProvider<Version> versionProvider;
extern const st::NotifierProvider<SystemBrightness> systemBrightnessProvider;
extern const st::NotifierProvider<LocalIp> localIpProvider;
// Kept for the life of the process: whether TUN mode was granted does not
// change because no screen happens to watch it.
extern const st::NotifierProvider<RealTunEnable> realTunEnableProvider;
extern const st::NotifierProvider<BatteryOptimizationDisable> batteryOptimizationDisableProvider;
extern const st::NotifierFamily<Loading, models::LoadingTag> loadingProvider;
extern const st::NotifierFamily<IsUpdating, QString> isUpdatingProvider;

} // namespace quorvel::providers
