// The field-list machinery on its own: a record declared only by its members and
// one field list gets its JSON form, text form, readers, equality and hash.
#include "models/record_fields.h"

#include <gtest/gtest.h>

using namespace quorvel::models;

namespace {

struct Inner {
    qint64 n = 7;

    static constexpr std::string_view kJsonName = "inner";
    static constexpr auto kFields = std::tuple{field("n", &Inner::n)};
    QUORVEL_FIELD_RECORD(Inner)
    [[nodiscard]] QString toString() const { return recordText(*this); }
    [[nodiscard]] static Inner fromJson(const Json &object) { return readRecord<Inner>(object); }
};

void to_json(Json &j, const Inner &value)
{
    j = recordJson(value);
}

struct Sample {
    qint64 id = 0;
    QString label = QStringLiteral("plain");
    std::optional<double> ratio;
    Mode mode = Mode::global;
    QStringList tags{QStringLiteral("a")};
    Inner strict;
    Inner tolerant;
    qint64 doubled = 2;

    static qint64 readDoubled(const Json &object, std::string_view key, const qint64 &fallback)
    {
        const Json *v = json::field(object, key);
        return v ? 2 * json::toInt(*v, key) : fallback;
    }

    static constexpr std::string_view kJsonName = "sample";
    static constexpr auto kFields = std::tuple{
        field("id", &Sample::id).required(),
        field("label", &Sample::label),
        field("ratio", &Sample::ratio),
        field("mode", &Sample::mode),
        field("tags", "tag-list", &Sample::tags),
        field("strict", &Sample::strict),
        field("tolerant", &Sample::tolerant).readWith(readTolerantPart<Inner>),
        field("doubled", &Sample::doubled).readWith(readDoubled),
    };
    QUORVEL_FIELD_RECORD(Sample)
    [[nodiscard]] QString toString() const { return recordText(*this); }
};

std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &[key, value] : object.items())
        keys.push_back(key);
    return keys;
}

} // namespace

TEST(RecordFields, EveryListedFieldIsWrittenUnderItsKeyInListOrder)
{
    Sample s;
    s.id = 3;
    s.ratio = 0.5;
    const Json j = recordJson(s);
    EXPECT_EQ(keysOf(j), (std::vector<std::string>{"id", "label", "ratio", "mode", "tag-list", "strict", "tolerant",
                                                   "doubled"}));
    EXPECT_EQ(j.dump(), R"({"id":3,"label":"plain","ratio":0.5,"mode":"global","tag-list":["a"],)"
                        R"("strict":{"n":7},"tolerant":{"n":7},"doubled":2})");
    EXPECT_EQ(std::vector<std::string_view>(Sample::kJsonKeys.begin(), Sample::kJsonKeys.end()).size(), 8u);
    EXPECT_EQ(s.toString(), "Sample(id: 3, label: plain, ratio: 0.5, mode: Mode.global, tags: [a], "
                            "strict: Inner(n: 7), tolerant: Inner(n: 7), doubled: 2)");
}

TEST(RecordFields, ReadingKeepsDefaultsAndUsesEachFieldsReader)
{
    const Sample read = readRecord<Sample>(Json::parse(
        R"({"id": 4.9, "label": null, "mode": "direct", "tag-list": [], "strict": {"n": 1},
            "tolerant": {"n": "not a number"}, "doubled": 5, "unknown": true})"));
    EXPECT_EQ(read.id, 4);                       // fraction dropped
    EXPECT_EQ(read.label, QStringLiteral("plain")); // null keeps the default
    EXPECT_EQ(read.ratio, std::nullopt);
    EXPECT_EQ(read.mode, Mode::direct);
    EXPECT_TRUE(read.tags.isEmpty());
    EXPECT_EQ(read.strict.n, 1);
    EXPECT_EQ(read.tolerant.n, 7); // a fault inside a tolerant part gives its default
    EXPECT_EQ(read.doubled, 10);
    // What was written reads back equal (and hashes alike).
    const Sample again = readRecord<Sample>(recordJson(read));
    EXPECT_EQ(again.doubled, 20); // the own reader runs on every read
    Sample expected = read;
    expected.doubled = 20;
    EXPECT_EQ(again, expected);
    EXPECT_EQ(qHash(again), qHash(expected));
    EXPECT_NE(qHash(again), qHash(read));
}

TEST(RecordFields, ReadFaults)
{
    struct Case {
        const char *json;
        const char *error; // start of the ReadError text
    };
    const Case cases[] = {
        {R"({"label": "x"})", "id: required"},
        {R"({"id": 1, "mode": "sideways"})", "unknown Mode value"},
        {R"({"id": 1, "strict": {"n": "x"}})", "n"},
        {R"({"id": 1, "tolerant": 5})", "tolerant"},
        {R"([1])", "sample"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        try {
            (void)readRecord<Sample>(Json::parse(c.json));
            ADD_FAILURE() << "no ReadError";
        } catch (const ReadError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST(RecordFields, EqualityAndHashFollowEveryField)
{
    Sample a;
    a.id = 1;
    Sample b = a;
    EXPECT_EQ(a, b);
    b.tolerant.n = 8; // a change in the last nested field counts
    EXPECT_NE(a, b);
    b = a;
    b.ratio = std::nan("");
    a.ratio = std::nan("");
    EXPECT_EQ(a, b); // a record equals itself even with NaN
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::tuple_size_v<decltype(a.fields())>, 8u);
}
