#include "platform/linux/memory_trim_file_pages.h"

#include <sys/mman.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21 // Linux 5.4; older C library headers lack it
#endif

namespace quorvel::platform {

namespace {

bool parseHexAddress(std::string_view text, std::uintptr_t &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

/// Splits off the next field separated by blanks.
std::string_view nextSmapsField(std::string_view &rest)
{
    const auto begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(begin);
    const auto end = rest.find(' ');
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return field;
}

/// One mapping of the smaps text as it is read.
struct SmapsMapping
{
    FilePageRange range;
    bool candidate = false;
    bool resident = false;
    /// Holds a page of its own (copied on write, swapped) or a locked one.
    bool excluded = false;
};

/// A mapping's header line: "start-end perms offset dev inode [path]".
SmapsMapping readSmapsHeader(std::string_view line)
{
    SmapsMapping mapping;
    std::string_view rest = line;
    const std::string_view addresses = nextSmapsField(rest);
    const std::string_view perms = nextSmapsField(rest);
    nextSmapsField(rest); // offset
    nextSmapsField(rest); // device
    const std::string_view inode = nextSmapsField(rest);
    const auto pathBegin = rest.find_first_not_of(' ');
    const std::string_view path = pathBegin == std::string_view::npos ? std::string_view() : rest.substr(pathBegin);
    const auto dash = addresses.find('-');
    if (dash == std::string_view::npos || !parseHexAddress(addresses.substr(0, dash), mapping.range.start)
        || !parseHexAddress(addresses.substr(dash + 1), mapping.range.end) || mapping.range.end <= mapping.range.start)
        return mapping;
    if (perms.size() != 4 || perms[1] == 'w' || perms[3] != 'p')
        return mapping;
    if (inode.empty() || inode == "0" || !path.starts_with('/'))
        return mapping;
    for (const std::string_view special : {"/dev/", "/memfd:", "/SYSV"})
        if (path.starts_with(special))
            return mapping;
    mapping.candidate = true;
    return mapping;
}

/// The size in kB of a field line "Name:   123 kB" (-1: not a number).
long long smapsFieldKib(std::string_view value)
{
    std::string_view rest = value;
    const std::string_view number = nextSmapsField(rest);
    long long kib = -1;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), kib);
    return error == std::errc() && end == number.data() + number.size() ? kib : -1;
}

} // namespace

std::vector<FilePageRange> filePageRangesOf(std::string_view smaps)
{
    std::vector<FilePageRange> ranges;
    std::optional<SmapsMapping> current;
    const auto close = [&] {
        if (current && current->candidate && current->resident && !current->excluded)
            ranges.push_back(current->range);
        current.reset();
    };
    while (!smaps.empty()) {
        const auto newline = smaps.find('\n');
        const std::string_view line = smaps.substr(0, newline);
        smaps.remove_prefix(newline == std::string_view::npos ? smaps.size() : newline + 1);
        if (line.empty())
            continue;
        const auto colon = line.find(':');
        const auto space = line.find(' ');
        // Field names have no blank before their colon; a header's first blank
        // comes after the address range.
        if (colon != std::string_view::npos && (space == std::string_view::npos || colon < space)) {
            if (!current)
                continue;
            const std::string_view name = line.substr(0, colon);
            const long long kib = smapsFieldKib(line.substr(colon + 1));
            if (name == "Rss")
                current->resident = kib > 0;
            // Copied-on-write pages (relocations, a debugger's breakpoints)
            // would go to swap, and locked pages stay by request: either puts
            // the whole mapping off limits, and so does an unreadable count.
            else if (name == "Anonymous" || name == "Swap" || name == "Locked")
                current->excluded = current->excluded || kib != 0;
            continue;
        }
        close();
        current = readSmapsHeader(line);
    }
    close();
    return ranges;
}

FilePageOutResult pageOutPrivateFileMappings()
{
    FilePageOutResult result;
    std::FILE *file = std::fopen("/proc/self/smaps", "re");
    if (!file)
        return result;
    std::string text;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    const std::vector<FilePageRange> ranges = filePageRangesOf(text);
    if (ranges.empty())
        return result;
    // An empty range tells whether the kernel knows the advice at all; a range
    // refused later (locked meanwhile, unmapped by another thread) is skipped.
    if (::madvise(reinterpret_cast<void *>(ranges.front().start), 0, MADV_PAGEOUT) != 0 && errno == EINVAL) {
        result.supported = false;
        return result;
    }
    for (const FilePageRange &range : ranges) {
        if (::madvise(reinterpret_cast<void *>(range.start), range.end - range.start, MADV_PAGEOUT) == 0) {
            ++result.ranges;
            result.bytes += range.end - range.start;
        }
    }
    return result;
}

} // namespace quorvel::platform
