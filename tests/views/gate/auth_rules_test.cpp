// The sign-in rules as tables: the address check, the strength score, every field
// validator, the checks before a code is requested, the code button's label, the
// registration address, the strength colours, the terms link and the backgrounds.
#include "views/gate/auth_rules.h"

#include <gtest/gtest.h>

using namespace quorvel::gate;

namespace {
std::string text(const Verdict &v)
{
    return v ? v->toStdString() : std::string("<valid>");
}
} // namespace

TEST(AuthRules, EmailAddresses)
{
    struct Case { const char *text; bool valid; };
    const Case cases[] = {
        {"a@b.c", true},
        {"name@mail.example.com", true},
        {"a@b.c.", true}, // the last dot may be any dot with characters on each side
        {"a@bc", false},
        {"a@b@c.d", false},
        {"a b@c.d", false},
        {"a@b.c ", false},
        {"a@b.", false},
        {"@b.c", false},
        {"a@.c", false},
        {"", false},
        {"用户@例子.中国", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(AuthRules, PasswordScore)
{
    struct Case { const char *text; int score; };
    const Case cases[] = {
        {"", 0},
        {"abc", 1},
        {"abcdefgh", 1},
        {"ABCDEFGH", 1},
        {"abcdEFGH", 2},
        {"abcdEF12", 3},
        {"abcdEF1!", 4},
        {"abcdEFgh12!?", 5},
        {"abcdefghijkl", 2},
        {"1", 1},
        {"        ", 2}, // blanks count as other characters
        {"密码密码密码密码", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(passwordScore(QString::fromUtf8(c.text)), c.score) << c.text;
}

TEST(AuthRules, FieldValidators)
{
    struct Case { const char *name; Verdict got; const char *want; };
    const QString seven = QStringLiteral("1234567");
    const Case cases[] = {
        {"login e-mail blank", validateLoginEmail("  "), "请输入邮箱"},
        {"login e-mail without at sign", validateLoginEmail("demo"), "<valid>"},
        {"login password empty", validateLoginPassword(""), "请输入密码"},
        {"login password one character", validateLoginPassword("x"), "<valid>"},
        {"reset e-mail no dot", validateEmailField("a@b"), "请输入正确的邮箱"},
        {"reset e-mail trimmed", validateEmailField(" a@b.c "), "<valid>"},
        {"new password empty", validateNewPassword(""), "请输入密码"},
        {"new password seven", validateNewPassword(seven), "密码至少 8 位"},
        {"new password eight", validateNewPassword("12345678"), "<valid>"},
        {"confirm empty", validateConfirm("", "12345678", "请再次输入密码"), "请再次输入密码"},
        {"confirm differs", validateConfirm("12345679", "12345678", "x"), "两次输入的密码不一致"},
        {"confirm same", validateConfirm("12345678", "12345678", "x"), "<valid>"},
        {"code optional empty", validateEmailCode("", false), "<valid>"},
        {"code required blanks", validateEmailCode("   ", true), "请输入邮箱验证码"},
        {"code five digits", validateEmailCode("12345", false), "验证码为 6 位数字"},
        {"code with a letter", validateEmailCode("12345a", true), "验证码为 6 位数字"},
        {"code full-width digits", validateEmailCode(QString::fromUtf8("１２３４５６"), true), "验证码为 6 位数字"},
        {"code six digits trimmed", validateEmailCode(" 123456 ", true), "<valid>"},
        {"name empty", validateEmailName(" "), "请输入邮箱"},
        {"name with at sign", validateEmailName("a@b"), "只需输入 @ 前面的部分"},
        {"name with blank", validateEmailName("a b"), "只需输入 @ 前面的部分"},
        {"name", validateEmailName(" ab "), "<valid>"},
        {"suffix none", validateSuffix(""), "请选择后缀"},
        {"invite required blank", validateInviteCode(" ", true), "请输入邀请码"},
        {"invite optional", validateInviteCode("", false), "<valid>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.got), c.want) << c.name;
}

TEST(AuthRules, ChecksBeforeACodeIsRequested)
{
    struct Case { const char *password, *confirm; CodeForm form; const char *want; };
    const Case cases[] = {
        {"", "", CodeForm::registration, "请先输入密码"},
        {"", "", CodeForm::reset, "请先输入新密码"},
        {"1234567", "1234567", CodeForm::registration, "密码至少 8 位"},
        {"12345678", "", CodeForm::registration, "请先确认密码"},
        {"12345678", "", CodeForm::reset, "请先确认新密码"},
        {"12345678", "12345670", CodeForm::reset, "两次输入的密码不一致"},
        {"12345678", "12345678", CodeForm::registration, "<valid>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(checkPasswordBeforeCode(c.password, c.confirm, c.form)), c.want) << c.password << "/" << c.confirm;
}

TEST(AuthRules, CodeButtonLabelAndRegistrationAddress)
{
    EXPECT_EQ(codeButtonLabel(60, true), "60s");
    EXPECT_EQ(codeButtonLabel(1, true), "1s");
    EXPECT_EQ(codeButtonLabel(0, true), "发送中");
    EXPECT_EQ(codeButtonLabel(0, false), "发送");
    EXPECT_EQ(registrationEmail(" full@x.y ", "name", {}, ""), "full@x.y");
    EXPECT_EQ(registrationEmail("full@x.y", " name ", {"a.com", "b.com"}, "b.com"), "name@b.com");
    EXPECT_EQ(registrationEmail("full@x.y", "name", {"a.com"}, ""), "full@x.y");
}

TEST(AuthRules, ColoursAndTermsLink)
{
    const QRgb colours[] = {0xFFFF6B6B, 0xFFFF6B6B, 0xFFFFA94D, 0xFFFFD43B, 0xFF69DB7C, 0xFF9CE9BE};
    for (int score = 0; score <= 5; ++score)
        EXPECT_EQ(strengthColor(score).rgba(), colours[score]) << score;

    struct Case { const char *url; bool opens; };
    const Case cases[] = {
        {" https://example.com/tos ", true}, {"http://example.com", true}, {"ftp://example.com/tos", false},
        {"javascript:alert(1)", false},      {"file:///etc/passwd", false}, {"not a url", false},
        {"   ", false},                       {"https://", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(openableTermsUrl(c.url).has_value(), c.opens) << c.url;
}
