#pragma once
// The override screen's hold on one profile: its override mode as the
// profile has it (standard when the profile is gone), the write of a new
// mode, and the profile's parsed configuration kept loaded while the screen
// is open, so the custom mode's pages find it at hand.
#include "views/overrides/profile_scoped.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorvel::overrides {

class OverrideState : public ProfileScoped<QObject>
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged REQUIRED)
    /// OverwriteType as int: 0 standard, 1 script, 2 custom.
    Q_PROPERTY(int overwriteType READ overwriteType NOTIFY changed)
    /// The profile is in the list; mode taps and the preview do nothing otherwise.
    Q_PROPERTY(bool exists READ exists NOTIFY changed)

public:
    explicit OverrideState(QObject *parent = nullptr);
    ~OverrideState() override;

    [[nodiscard]] int overwriteType() const { return m_type; }
    [[nodiscard]] bool exists() const { return m_exists; }

    /// Writes the mode to the profile (also when it is the mode it has).
    Q_INVOKABLE void setOverwriteType(int type);

signals:
    void profileIdChanged();
    void changed();

private:
    void profileIdSet() override { emit profileIdChanged(); }
    void subscribe() override;
    void refresh();

    int m_type = 0;
    bool m_exists = false;
};

} // namespace quorvel::overrides
