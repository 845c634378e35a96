#pragma once
// Replacing an external provider's content with a file the user picked. The
// core reports where the provider's file lives; that path is trusted only when
// it resolves under the providers folder of the home, and the file is replaced
// only once the new content has been decoded and accepted by the core, so a
// refused upload leaves the provider and its old file as they were.
#include "models/runtime.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::state {
class Container;
}

namespace quorvel::proxies {

/// The file to write for a provider path the core reported: the cleaned absolute
/// path when it lies under `providersRoot` (symbolic links of existing folders
/// followed), none otherwise. A relative path counts from `homeDir`.
[[nodiscard]] std::optional<QString> sideLoadTarget(const QString &homeDir, const QString &providersRoot,
                                                    const QString &reportedPath);

/// The bytes as UTF-8 text, none when they are not valid UTF-8.
[[nodiscard]] std::optional<QString> decodeUtf8(const QByteArray &bytes);

/// Decodes the bytes, hands them to the core, then writes the provider's file
/// atomically and refreshes the provider's entry. Empty bytes or a provider
/// without a path do nothing. Returns the error text (empty on success).
QCoro::Task<QString> sideLoadProvider(state::Container &c, models::ExternalProvider provider, QByteArray bytes,
                                      QString homeDir, QString providersRoot);

} // namespace quorvel::proxies
