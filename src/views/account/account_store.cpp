#include "account_store.h"

#include "views/account/account_rules.h"

namespace quorvel::account {

QString storedText(const common::SettingsStore &store, const char *key)
{
    const auto value = store.get(key);
    if (!value || !value->is_string())
        return {};
    return QString::fromStdString(value->get<std::string>());
}

bool storeText(common::SettingsStore &store, const char *key, const QString &value)
{
    return store.set(key, value.toStdString());
}

bool checkedInOn(const common::SettingsStore &store, const QString &email, const QDate &today)
{
    const QByteArray key = checkinKey(email).toUtf8();
    return storedText(store, key.constData()) == dayKey(today);
}

bool saveCheckedIn(common::SettingsStore &store, const QString &email, const QDate &today)
{
    const QByteArray key = checkinKey(email).toUtf8();
    return storeText(store, key.constData(), dayKey(today));
}

} // namespace quorvel::account
