// The check-in day and the announcements' signatures in a real settings file:
// the keys they live under, per e-mail and shared.
#include "views/account/account_store.h"
#include "views/account/announcement_rules.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::account;
using quorvel::common::SettingsStore;

TEST(AccountStore, CheckinDayPerEmail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    auto store = SettingsStore::open(path);
    ASSERT_TRUE(store);
    const QDate today(2026, 3, 5);

    EXPECT_FALSE(checkedInOn(*store, QStringLiteral("a@mail.test"), today));
    ASSERT_TRUE(saveCheckedIn(*store, QStringLiteral("  A@Mail.Test "), today));
    EXPECT_EQ(store->get("quorvel_daily_checkin_last_date_a@mail.test"), quorvel::models::Json("2026-03-05"));
    EXPECT_TRUE(checkedInOn(*store, QStringLiteral("a@mail.test"), today));
    EXPECT_FALSE(checkedInOn(*store, QStringLiteral("a@mail.test"), today.addDays(1)));
    // Another account and the signed-out state each have their own day.
    EXPECT_FALSE(checkedInOn(*store, QStringLiteral("b@mail.test"), today));
    EXPECT_FALSE(checkedInOn(*store, QString(), today));
    ASSERT_TRUE(saveCheckedIn(*store, QString(), today));
    EXPECT_EQ(store->get("quorvel_daily_checkin_last_date"), quorvel::models::Json("2026-03-05"));

    // The file holds what was written.
    auto reopened = SettingsStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(checkedInOn(*reopened, QStringLiteral("A@MAIL.TEST"), today));
}

TEST(AccountStore, AnnouncementSignatures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto store = SettingsStore::open(dir.filePath(QStringLiteral("settings.json")));
    ASSERT_TRUE(store);
    for (const char *key : {kReadSignatureKey, kForceReadSignatureKey, kPopupSignatureKey})
        EXPECT_EQ(storedText(*store, key), QString()) << key;

    ASSERT_TRUE(storeText(*store, kReadSignatureKey, QStringLiteral("sig")));
    ASSERT_TRUE(storeText(*store, kPopupSignatureKey, QString()));
    EXPECT_EQ(store->get("quorvel_announcement_read_signature"), quorvel::models::Json("sig"));
    EXPECT_EQ(store->get("quorvel_announcement_popup_signature"), quorvel::models::Json(""));
    EXPECT_FALSE(store->get("quorvel_announcement_force_read_signature"));

    // A value of another type reads as nothing seen.
    ASSERT_TRUE(store->set(kForceReadSignatureKey, 5));
    EXPECT_EQ(storedText(*store, kForceReadSignatureKey), QString());
}
