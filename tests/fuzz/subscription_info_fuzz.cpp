// The "subscription-userinfo" header of a subscription download: any text is
// read without failing, and the values it gives, written back as a header,
// read as the same values.
#include "fuzz_support.h"
#include "models/profile.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString header = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const models::SubscriptionInfo info = models::SubscriptionInfo::formHString(header);
    const QString again = QStringLiteral("upload=%1; download=%2; total=%3; expire=%4")
                              .arg(info.upload)
                              .arg(info.download)
                              .arg(info.total)
                              .arg(info.expire);
    fuzz::check(models::SubscriptionInfo::formHString(again) == info, "header values do not read back",
                header.toStdString() + "\n" + again.toStdString());
    (void)models::SubscriptionInfo::formHString(std::nullopt);
    return 0;
}
