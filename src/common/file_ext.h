#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::common {

/// A file-system failure (no permission, disk full, ...), with the path and the
/// system's reason in its message.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Writes, copies and deletes that create missing folders and never leave a
/// half-written file behind.
namespace FileExt {

/// Replaces the file's content atomically: the data goes to a new temporary
/// file in the same folder, is flushed to disk and then renamed over the
/// target, so a crash keeps either the old or the new content. Missing parent
/// folders are created (owner-only, 0700); a new file is owner-only (0600).
/// `beforeCommit` runs after the data is on disk and before the rename (tests
/// use it to break off a save). Throws FileError.
void writeAtomically(const QString &path, const QByteArray &data,
                     const std::function<void()> &beforeCommit = {});

/// Text as UTF-8, atomically. Returns the path.
QString safeWriteAsString(const QString &path, const QString &text);
QString safeWriteAsBytes(const QString &path, const QByteArray &bytes);
/// Shows the file, writes it and hides it again (the final core configuration).
QString safeWriteHiddenAsString(const QString &path, const QString &text);

/// Sets or clears the hidden attribute on Windows; nothing elsewhere (a dot-less
/// name cannot be hidden there). A missing file or a failure is ignored.
void hideOnWindows(const QString &path);
void showOnWindows(const QString &path);

/// Deletes a file, or a folder (with its content only when `recursive`). A
/// missing path is not an error; a failed delete throws FileError.
void safeDelete(const QString &path, bool recursive = false);

/// Copies `source` over `target`, creating the target's folders. A missing
/// source is created empty and nothing is copied. Throws FileError.
void safeCopy(const QString &source, const QString &target);

/// Creates the folder and its missing parents, owner-only. Throws FileError.
void ensureDirectory(const QString &path);

/// A new, exclusively created, unpredictably named file in `folder`, removed
/// when the returned object is destroyed. Throws FileError.
[[nodiscard]] std::unique_ptr<QTemporaryFile> createTempFile(const QString &folder, const QString &prefix);

/// The whole file, or none when it does not exist. Throws FileError when it
/// exists but cannot be read.
[[nodiscard]] std::optional<QByteArray> readIfExists(const QString &path);

/// True for the name of a temporary file that writeAtomically makes (and
/// leaves behind only when the process ends in the middle of a save).
[[nodiscard]] bool isTempFileName(const QString &name);

/// Removes the temporary files that interrupted saves left directly in
/// `folder`: regular files of writeAtomically's name pattern, last changed at
/// least `minimumAge` ago. Files of any other name, folders and links are kept;
/// a file that cannot be removed is skipped. Returns how many were removed.
int removeStaleTempFiles(const QString &folder, std::chrono::seconds minimumAge);

} // namespace FileExt

} // namespace quorvel::common
