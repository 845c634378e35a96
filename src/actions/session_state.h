// What the global state remembers about this run for the actions: the key of
// the configuration last sent to the core, whether the start-up apply is
// still to come, and whether the global state has attached. Kept here so the
// providers never reach into the application.
#pragma once

#include "providers/services.h"

#include <QString>

#include <optional>

namespace quorvel::actions {

namespace st = quorvel::state;

struct SessionState {
    /// None until a configuration was written and sent.
    std::optional<QString> lastSetupKey;
    /// True from the start of the process until the first start made with `isInit`.
    bool startupApplyPending = true;
    bool isAttached = false;
    bool operator==(const SessionState &) const = default;
};

class SessionStateNotifier : public st::Notifier<SessionState>
{
public:
    SessionState build(st::Ref &) override { return {}; }
    void setLastSetupKey(const QString &key)
    {
        update([&](SessionState s) {
            s.lastSetupKey = key;
            return s;
        });
    }
    void setStartupApplyPending(bool pending)
    {
        update([&](SessionState s) {
            s.startupApplyPending = pending;
            return s;
        });
    }
    void setAttached(bool attached)
    {
        update([&](SessionState s) {
            s.isAttached = attached;
            return s;
        });
    }
};

extern const st::NotifierProvider<SessionStateNotifier> sessionStateProvider;

} // namespace quorvel::actions
