#pragma once
// The announcements page ("系统公告"): the provider's notices as cards. Each
// load remembers the signature of every notice it got as read, which clears
// the bell's dot.
#include "views/account/account_page_state.h"
#include "views/account/models/notices_model.h"

namespace quorvel::account {

class AnnouncementsViewState : public AccountPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NoticesModel *notices READ notices CONSTANT)

public:
    explicit AnnouncementsViewState(QObject *parent = nullptr);
    [[nodiscard]] NoticesModel *notices() { return &m_notices; }

protected:
    QCoro::Task<std::function<void()>> fetch() override;
    void clearData() override;

private:
    NoticesModel m_notices;
};

} // namespace quorvel::account
