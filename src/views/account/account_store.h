#pragma once
// What the account pages keep in the settings store: the check-in day per
// e-mail and the announcements' seen signatures, each a plain text value.
#include "common/settings_store.h"

#include <QDate>
#include <QString>

namespace quorvel::account {

/// The text under a key; empty when absent or not a text.
[[nodiscard]] QString storedText(const common::SettingsStore &store, const char *key);
bool storeText(common::SettingsStore &store, const char *key, const QString &value);

/// True when the day stored for this e-mail (bare key without one) is `today`.
[[nodiscard]] bool checkedInOn(const common::SettingsStore &store, const QString &email, const QDate &today);
/// Writes `today` as the check-in day of this e-mail.
bool saveCheckedIn(common::SettingsStore &store, const QString &email, const QDate &today);

} // namespace quorvel::account
