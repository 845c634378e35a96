#include "service/hub/core_log_ring.h"

#include <cstdint>

namespace quorvel::service {

void CoreLogRing::append(std::string_view line)
{
    std::string entry;
    entry.reserve(line.size() + 1);
    entry.append(line);
    entry.push_back('\n');
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kCapacity)
        entries_.pop_front();
    entries_.push_back(std::move(entry));
}

std::vector<std::string> CoreLogRing::snapshot() const
{
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::string CoreLogRing::joined() const
{
    const auto entries = snapshot();
    std::string body;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            body.push_back('\n');
        body += entries[i];
    }
    return body;
}

void LineSplitter::feed(const char *data, std::size_t size)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != '\n')
            continue;
        pending_.append(data + start, i - start);
        if (!pending_.empty() && pending_.back() == '\r')
            pending_.pop_back();
        sink_(pending_);
        pending_.clear();
        start = i + 1;
    }
    pending_.append(data + start, size - start);
}

void LineSplitter::finish()
{
    if (!pending_.empty())
        sink_(pending_);
    pending_.clear();
}

bool isValidUtf8(std::string_view text)
{
    const auto *s = reinterpret_cast<const std::uint8_t *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            cp = c & 0x1fu;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            cp = c & 0x0fu;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10ffff
            || (cp >= 0xd800 && cp <= 0xdfff)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

StderrCollector::StderrCollector(CoreLogRing &ring)
    : splitter_([&ring](std::string_view line) {
          if (isValidUtf8(line))
              ring.append(line);
      })
{
}

} // namespace quorvel::service
