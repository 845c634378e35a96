#include "common/file_ext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quorvel::common::FileExt {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), reason).toStdString());
}

std::filesystem::path toFsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

void setHidden(const QString &path, bool hidden)
{
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    const DWORD wanted = hidden ? (attributes | FILE_ATTRIBUTE_HIDDEN) : (attributes & ~DWORD(FILE_ATTRIBUTE_HIDDEN));
    if (wanted != attributes)
        SetFileAttributesW(native.c_str(), wanted);
#else
    Q_UNUSED(path);
    Q_UNUSED(hidden);
#endif
}

// The ending of the temporary files of writeAtomically. It is ours alone, so
// that the clean-up after an interrupted save never takes a file of another
// program or of the user.
constexpr const char *kTempSuffix = ".quorvel-tmp";

} // namespace

void ensureDirectory(const QString &path)
{
    QDir dir(path);
    if (dir.exists())
        return;
    // Create level by level so every new folder is owner-only.
    QStringList missing;
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    for (const auto &folder : missing) {
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            fail(QStringLiteral("Cannot create folder"), folder, QStringLiteral("mkdir failed"));
        QFile::setPermissions(folder, kOwnerOnlyDir);
    }
}

void writeAtomically(const QString &path, const QByteArray &data, const std::function<void()> &beforeCommit)
{
    const QFileInfo info(path);
    ensureDirectory(info.absolutePath());
    // QTemporaryFile creates the file exclusively, with an unpredictable name
    // and owner-only permissions.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX")
                        + QLatin1String(kTempSuffix));
    if (!temp.open())
        fail(QStringLiteral("Cannot write"), path, temp.errorString());
    if (temp.write(data) != data.size() || !temp.flush())
        fail(QStringLiteral("Cannot write"), path, temp.errorString());
#ifndef Q_OS_WIN
    if (::fsync(temp.handle()) != 0)
        fail(QStringLiteral("Cannot write"), path, QStringLiteral("fsync failed"));
#endif
    if (info.exists()) {
        // Keep the permissions of the file being replaced.
        temp.setPermissions(QFile::permissions(path));
    }
    // Asking for the name gives the file one where the system created it
    // unnamed; from here on a crash can leave it behind (removeStaleTempFiles).
    const QString tempName = temp.fileName();
    temp.close();
    if (beforeCommit)
        beforeCommit();
    std::error_code error;
    std::filesystem::rename(toFsPath(tempName), toFsPath(info.absoluteFilePath()), error);
    if (error)
        fail(QStringLiteral("Cannot replace"), path, QString::fromStdString(error.message()));
    temp.setAutoRemove(false);
}

QString safeWriteAsString(const QString &path, const QString &text)
{
    writeAtomically(path, text.toUtf8());
    return path;
}

QString safeWriteAsBytes(const QString &path, const QByteArray &bytes)
{
    writeAtomically(path, bytes);
    return path;
}

QString safeWriteHiddenAsString(const QString &path, const QString &text)
{
    showOnWindows(path);
    safeWriteAsString(path, text);
    hideOnWindows(path);
    return path;
}

void hideOnWindows(const QString &path)
{
    setHidden(path, true);
}

void showOnWindows(const QString &path)
{
    setHidden(path, false);
}

void safeDelete(const QString &path, bool recursive)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (info.isDir() && !info.isSymLink()) {
        QDir dir(path);
        const bool removed = recursive ? dir.removeRecursively() : QDir().rmdir(path);
        if (!removed)
            fail(QStringLiteral("Cannot delete"), path, QStringLiteral("folder not removed"));
        return;
    }
    QFile file(path);
    if (!file.remove())
        fail(QStringLiteral("Cannot delete"), path, file.errorString());
}

void safeCopy(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(source)) {
        writeAtomically(source, QByteArray());
        return;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read"), source, in.errorString());
    writeAtomically(target, in.readAll());
}

std::unique_ptr<QTemporaryFile> createTempFile(const QString &folder, const QString &prefix)
{
    ensureDirectory(folder);
    auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(prefix + QStringLiteral("XXXXXXXX")));
    if (!file->open())
        fail(QStringLiteral("Cannot create a temporary file in"), folder, file->errorString());
    return file;
}

std::optional<QByteArray> readIfExists(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read"), path, file.errorString());
    return file.readAll();
}

bool isTempFileName(const QString &name)
{
    // "." + the target's name + "." + QTemporaryFile's six random letters or
    // digits + our ending, exactly as writeAtomically makes them.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}")
                                            + QRegularExpression::escape(QLatin1String(kTempSuffix))
                                            + QLatin1Char('$'));
    return pattern.match(name).hasMatch();
}

int removeStaleTempFiles(const QString &folder, std::chrono::seconds minimumAge)
{
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    int removed = 0;
    // Only this folder's own entries, only regular files (never a link or a
    // folder), only names of our pattern.
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (!isTempFileName(entry.fileName()) || entry.isSymLink() || !entry.isFile())
            continue;
        // A save of another running instance is still in progress: leave it.
        if (entry.lastModified().toUTC() > staleBefore)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace quorvel::common::FileExt
