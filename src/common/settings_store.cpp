#include "common/settings_store.h"

#include "common/common_print.h"
#include "common/file_ext.h"

namespace quorvel::common {

SettingsStore::SettingsStore(QString path, models::Json values)
    : m_path(std::move(path))
    , m_values(std::move(values))
{
}

std::optional<SettingsStore> SettingsStore::open(const QString &path)
{
    std::optional<QByteArray> content;
    try {
        content = FileExt::readIfExists(path);
    } catch (const FileError &error) {
        commonPrint().log(QStringLiteral("settings store unreadable: %1").arg(QString::fromUtf8(error.what())),
                          models::LogLevel::error);
        return std::nullopt;
    }
    if (!content || content->trimmed().isEmpty())
        return SettingsStore(path, models::Json::object());
    models::Json values;
    try {
        values = models::Json::parse(content->toStdString());
    } catch (const models::Json::exception &) {
        return std::nullopt;
    }
    if (!values.is_object())
        values = models::Json::object();
    return SettingsStore(path, std::move(values));
}

std::optional<models::Json> SettingsStore::get(const std::string &key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

bool SettingsStore::update(const std::function<void(models::Json &)> &change)
{
    models::Json next = m_values;
    change(next);
    try {
        FileExt::writeAtomically(m_path, QByteArray::fromStdString(next.dump()));
    } catch (const FileError &error) {
        commonPrint().log(QStringLiteral("settings store not written: %1").arg(QString::fromUtf8(error.what())),
                          models::LogLevel::error);
        return false;
    }
    m_values = std::move(next);
    return true;
}

bool SettingsStore::set(const std::string &key, models::Json value)
{
    return update([&](models::Json &values) { values[key] = std::move(value); });
}

bool SettingsStore::remove(const std::string &key)
{
    if (!m_values.contains(key))
        return true;
    return update([&](models::Json &values) { values.erase(key); });
}

bool SettingsStore::clear()
{
    return update([](models::Json &values) { values = models::Json::object(); });
}

} // namespace quorvel::common
