#pragma once
// The announcements bell: whether notices changed since the page last loaded
// them (the dot), and the must-read and pop-up dialogs a check opens. One check
// at a time; a check started while one runs (dialog included) is dropped.
#include "common/completion.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::account {

class AnnouncementBellState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)

public:
    explicit AnnouncementBellState(QObject *parent = nullptr);
    ~AnnouncementBellState() override;

    [[nodiscard]] bool hasUnread() const { return m_hasUnread; }
    [[nodiscard]] bool checking() const { return m_checking; }

    Q_INVOKABLE void check(bool allowPopup = true);
    /// The dialog's answer: "read", "detail", or "" when it was dismissed.
    Q_INVOKABLE void answerDialog(const QString &action);
    QCoro::Task<> checkTask(bool allowPopup);

signals:
    void changed();
    /// Show the announcement dialog: the first notice's title, date and summary,
    /// the line about the other notices (empty without any), and whether it must be read.
    void dialogRequested(const QString &title, const QString &dateText, const QString &summary,
                         const QString &moreText, bool mustRead);
    /// Open the first notice of the dialog in full.
    void detailRequested(const QString &title, const QString &dateText, const QString &content);

private:
    bool m_hasUnread = false;
    bool m_checking = false;
    std::optional<common::Completion<QString>> m_answer;
};

} // namespace quorvel::account
