#include "service/hub/pipe_name.h"

namespace quorvel::service {

namespace {

constexpr std::string_view kPipeBase = "QuorvelCore_";

bool isPipeNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 4)
        return false;
    if (digits.size() > 1 && digits.front() == '0')
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool isSegmentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
        || c == '_' || c == '-';
}

} // namespace

bool isWindowsCorePipeName(std::string_view arg)
{
    constexpr std::string_view kPrefix = "\\\\.\\pipe\\QuorvelCore_";
    return arg.starts_with(kPrefix) && isPipeNumber(arg.substr(kPrefix.size()));
}

bool isLinuxCorePipeName(std::string_view arg)
{
    constexpr std::size_t kMaxSocketPath = 107;
    if (arg.size() > kMaxSocketPath || !arg.starts_with('/'))
        return false;
    const auto lastSlash = arg.rfind('/');
    const auto last = arg.substr(lastSlash + 1);
    if (!last.starts_with(kPipeBase) || !isPipeNumber(last.substr(kPipeBase.size())))
        return false;
    auto folders = arg.substr(1, lastSlash == 0 ? 0 : lastSlash - 1);
    if (lastSlash == 0)
        return false; // a socket directly in "/" is in no private folder
    while (true) {
        const auto slash = folders.find('/');
        const auto segment = folders.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment) {
            if (!isSegmentChar(c))
                return false;
        }
        if (slash == std::string_view::npos)
            return true;
        folders.remove_prefix(slash + 1);
    }
}

bool isCorePipeName(std::string_view arg)
{
#ifdef _WIN32
    return isWindowsCorePipeName(arg);
#else
    return isLinuxCorePipeName(arg);
#endif
}

} // namespace quorvel::service
