#include "core/config/controller_secret.h"
#include "core/config/encode_yaml_task.h"
#include "core/config/md5.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

namespace {

using json = nlohmann::ordered_json;

TEST(Md5Key, MatchesKnownDigests)
{
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"https://example.com/sub?token=1", "daa4f459649d8e2b0bfd3193283a5081"},
        {"\xe4\xb8\xad", "aed1dfbc31703955e64806b799b67645"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorvel::core::toMd5(c.text), c.digest) << c.text;
    }
}

TEST(ControllerSecret, IsLongRandomHex)
{
    const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString secret = quorvel::core::generateControllerSecret();
        EXPECT_TRUE(shape.match(secret).hasMatch()) << secret.toStdString();
        seen.insert(secret);
    }
    EXPECT_EQ(seen.size(), 20);
}

TEST(EncodeYamlTask, EncodesInAWorkerAndPassesErrorsOn)
{
    QFuture<std::string> ok = quorvel::core::encodeYamlTask(json::parse(R"({"b": "x", "a": [1]})"));
    ok.waitForFinished();
    EXPECT_EQ(ok.result(), "b: \"x\"\na:\n  - 1\n");

    json bad = json::object();
    bad["v"] = std::string("\xff");
    QFuture<std::string> failed = quorvel::core::encodeYamlTask(bad);
    EXPECT_THROW(
        {
            failed.waitForFinished();
            (void)failed.result();
        },
        std::invalid_argument);
}

}  // namespace
