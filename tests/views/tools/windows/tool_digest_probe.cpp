// Windows program for the wine test of the tool digest check: checks the file named by
// its first argument against the digest in its second, and in place of an elevated
// start tries what another program could do to the file while it is held. Prints one
// line: "check=<n> started=<0|1> write=<0|1> delete=<0|1> rename=<0|1> run=<0|1>"
// (1: that was possible while the file was held).
#include "views/tools/tool_digest.h"

#include <windows.h>

#include <cstdio>
#include <string>

using namespace quorvel::tools;

int main(int argc, char **argv)
{
    if (argc != 3) {
        return 2;
    }
    const std::string digest = argv[2];
    int write = 0;
    int remove = 0;
    int rename = 0;
    int run = 0;
    const ToolStart outcome = startCheckedTool(std::filesystem::path(argv[1]), digest, [&](const std::filesystem::path &path) {
        const HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        write = writer != INVALID_HANDLE_VALUE;
        if (write) {
            CloseHandle(writer);
        }
        remove = DeleteFileW(path.c_str()) ? 1 : 0;
        const std::wstring moved = path.wstring() + L".moved";
        rename = MoveFileW(path.c_str(), moved.c_str()) ? 1 : 0;
        // How the loader opens a program it starts: reading and running, sharing reads.
        const HANDLE image = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_EXECUTE,
                                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        run = image != INVALID_HANDLE_VALUE;
        if (run) {
            CloseHandle(image);
        }
        return true;
    });
    std::printf("check=%d started=%d write=%d delete=%d rename=%d run=%d\n", static_cast<int>(outcome.check),
                outcome.started ? 1 : 0, write, remove, rename, run);
    return 0;
}
