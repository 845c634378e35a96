// Order keys come back from the database and from synced data: any pair of
// texts either fails with invalid_argument or gives a key strictly between.
#include "common/ids/indexing.h"
#include "fuzz_support.h"

#include <stdexcept>

using namespace quorvel;

namespace {

std::optional<QString> key(fuzz::Input &in, bool present)
{
    if (!present)
        return std::nullopt;
    const std::string text = in.text(24);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.byte();
    const std::optional<QString> a = key(in, flags & 1);
    const std::optional<QString> b = key(in, flags & 2);
    QString between;
    try {
        between = common::Indexing::generateKeyBetween(a, b);
    } catch (const std::invalid_argument &) {
        return 0;
    }
    const std::string shown = a.value_or(QStringLiteral("<none>")).toStdString() + " | "
        + b.value_or(QStringLiteral("<none>")).toStdString() + " -> " + between.toStdString();
    fuzz::check(!a || *a < between, "the key is not above a", shown);
    fuzz::check(!b || between < *b, "the key is not below b", shown);
    // The new key is a valid neighbour in turn.
    try {
        const QString next = common::Indexing::generateKeyBetween(between, b);
        fuzz::check(between < next && (!b || next < *b), "a key after the new one is out of order", shown);
    } catch (const std::invalid_argument &error) {
        fuzz::fail("the new key is refused as a neighbour", shown + "\n" + error.what());
    }
    if (flags & 4) {
        const int n = in.byte() % 40;
        const QList<QString> keys = common::Indexing::generateNKeysBetween(n);
        fuzz::check(keys.size() == n, "generateNKeysBetween gives another count");
        for (qsizetype i = 1; i < keys.size(); ++i)
            fuzz::check(keys[i - 1] < keys[i], "generateNKeysBetween is not ascending");
    }
    return 0;
}
