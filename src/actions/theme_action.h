// Platform brightness and the view size into the run-time state.
#pragma once

#include "actions/action_base.h"

#include "models/view_state.h"

namespace quorvel::actions {

class ThemeAction : public ActionBase
{
    Q_OBJECT
public:
    Q_INVOKABLE void updateBrightness();
    void updateViewSize(const models::ViewSize &size);
};

extern const st::NotifierProvider<ThemeAction> themeActionProvider;

} // namespace quorvel::actions
