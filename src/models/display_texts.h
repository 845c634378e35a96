// Texts the screens show for model values (traffic amounts, connections,
// rule types), the window size to restore, and the random text of the
// developer options.
#pragma once

#include "models/config.h"
#include "models/runtime.h"

#include <QSizeF>

namespace quorvel::l10n {
class AppLocalizations;
} // namespace quorvel::l10n

namespace quorvel::models {

namespace TrafficExt {
// "0B ↑ 1.5KB ↓"
[[nodiscard]] QString desc(const Traffic &traffic);
} // namespace TrafficExt

namespace TrackerInfoExt {
// The process, followed directly by "(uid)" when the uid is not 0, trimmed.
[[nodiscard]] QString progressText(const TrackerInfo &info);
// "network://host/ip:port", leaving out an empty host or IP.
[[nodiscard]] QString desc(const TrackerInfo &info);
} // namespace TrackerInfoExt

namespace RuleActionExt {
// Message key of the type's description: "ruleAction", the name in camel
// case, "Desc" (DOMAIN_SUFFIX -> "ruleActionDomainSuffixDesc").
[[nodiscard]] QString descKey(RuleAction action);
// The description in the given locale's messages.
[[nodiscard]] QString getDesc(RuleAction action, const l10n::AppLocalizations &messages);
} // namespace RuleActionExt

namespace WindowPropsExt {
// The stored size when the width lies in 380..2400 and the height in
// 400..1800 (a NaN passes), else 820 by 780.
[[nodiscard]] QSizeF size(const WindowProps &props);
} // namespace WindowPropsExt

namespace Utils {
// 20 to 200 characters, each at random either a letter or digit or a CJK
// ideograph from U+4E00 to U+9FA5. Not for anything secret.
[[nodiscard]] QString generateRandomString();
} // namespace Utils

} // namespace quorvel::models
