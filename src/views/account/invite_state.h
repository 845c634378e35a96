#pragma once
// The invitations page ("邀请好友"): statistics, the transfer of the available
// commission to the balance, invite codes with the selected code's
// registration link, and the commission records.
#include "panel/records.h"
#include "views/account/account_page_state.h"
#include "views/account/models/commission_model.h"

#include <QStringList>

#include <optional>

namespace quorvel::account {

class InviteViewState : public AccountPageState
{
    Q_OBJECT
    QML_ELEMENT
    /// 0 overview, 1 my invitations, 2 commission records; kept across refreshes.
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QStringList codes READ codes NOTIFY dataChanged)
    Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY dataChanged)
    /// The selected code's registration link; empty without one.
    Q_PROPERTY(QString link READ link NOTIFY dataChanged)
    Q_PROPERTY(QString registeredText READ registeredText NOTIFY dataChanged)
    Q_PROPERTY(QString rateText READ rateText NOTIFY dataChanged)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY dataChanged)
    Q_PROPERTY(QString availableText READ availableText NOTIFY dataChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY dataChanged)
    Q_PROPERTY(bool canTransfer READ canTransfer NOTIFY busyChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY busyChanged)
    Q_PROPERTY(bool transferring READ transferring NOTIFY busyChanged)
    Q_PROPERTY(CommissionModel *records READ records CONSTANT)

public:
    explicit InviteViewState(QObject *parent = nullptr);

    [[nodiscard]] int tab() const { return m_tab; }
    void setTab(int tab);
    [[nodiscard]] QStringList codes() const;
    [[nodiscard]] QString selectedCode() const { return m_selected.value_or(QString()); }
    [[nodiscard]] QString link() const;
    [[nodiscard]] QString registeredText() const;
    [[nodiscard]] QString rateText() const;
    [[nodiscard]] QString pendingText() const;
    [[nodiscard]] QString availableText() const;
    [[nodiscard]] QString balanceText() const;
    [[nodiscard]] bool canTransfer() const;
    [[nodiscard]] bool creating() const { return m_creating; }
    [[nodiscard]] bool transferring() const { return m_transferring; }
    [[nodiscard]] CommissionModel *records() { return &m_records; }

    Q_INVOKABLE void selectCode(const QString &code);
    Q_INVOKABLE void createCode();
    /// Asks for the transfer of the whole available commission (transferRequested).
    Q_INVOKABLE void requestTransfer();
    /// The user confirmed the transfer.
    Q_INVOKABLE void confirmTransfer();
    Q_INVOKABLE void copy(const QString &text);

    QCoro::Task<> createCodeTask();
    QCoro::Task<> transferTask();

signals:
    void tabChanged();
    void dataChanged();
    void busyChanged();
    void transferRequested(const QString &prompt);

protected:
    QCoro::Task<std::function<void()>> fetch() override;
    void clearData() override;

private:
    std::optional<panel::QuorvelInviteData> m_data;
    std::optional<QString> m_selected;
    CommissionModel m_records;
    int m_tab = 0;
    bool m_creating = false;
    bool m_transferring = false;
};

} // namespace quorvel::account
