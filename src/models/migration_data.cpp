#include "models/migration_data.h"

namespace quorvel::models {

QString MigrationData::toString() const
{
    QString map = QStringLiteral("null");
    if (configMap) {
        QStringList keys;
        if (configMap->is_object()) {
            for (auto it = configMap->begin(); it != configMap->end(); ++it)
                keys.append(QString::fromStdString(it.key()));
        }
        map = QStringLiteral("{") + keys.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    return RecordText("MigrationData")
        .addText("configMap", map)
        .add("rules", rules)
        .add("scripts", scripts)
        .add("profiles", profiles)
        .add("links", links)
        .add("proxyGroups", proxyGroups)
        .str();
}

QUORVEL_FIELD_RECORD_DEFINITIONS(MigrationData)

} // namespace quorvel::models
