// The helper's HTTP API and core control as a console program, so tests can
// drive the Windows build under wine without a service manager.
//
//   helper_api_host <expected digest> <secret file>
//
// Prints "listening on 127.0.0.1:<port>" once serving. Each "wait-readers" line
// on standard input is answered with "idle" once every core's error output has
// been read to its end; the end of standard input stops the core and the program.
//
// A "swap-path <path>" line (answered "ok") arms the swap attack: every later
// start, between its digest check and its start, tries to replace <path>,
// which must end in "swap-target.exe", by "swap-impostor.exe" next to it
// (rename, then overwrite in place). A held file must refuse both.

#include "service/hub/core_control.h"
#include "service/hub/helper_routes.h"
#include "service/hub/helper_secret.h"
#include "service/hub/helper_server.h"
#include "service/windows/wide.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

using namespace quorvel::service;

namespace {

std::mutex gSwapMutex;
std::string gSwapPath;

void trySwap()
{
    std::string path;
    {
        std::lock_guard lock(gSwapMutex);
        path = gSwapPath;
    }
    const std::string suffix = "swap-target.exe";
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return;
    const std::string impostor = path.substr(0, path.size() - suffix.size()) + "swap-impostor.exe";
    const auto target = windows::widen(path);
    MoveFileExW(windows::widen(impostor).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, "MZ broken", 9, &written, nullptr);
        CloseHandle(file);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: helper_api_host <digest> <secret file>\n";
        return 2;
    }
    std::string error;
    const auto secret = loadSecretFile(argv[2], error);
    if (secret.empty()) {
        std::cerr << "Error: " << error << '\n';
        return 1;
    }
    CoreControl control(argv[1]);
    control.setAfterDigestHook(trySwap);
    HelperRoutes routes(control, secret);
    HelperServer server(routes, ServerOptions{"127.0.0.1", 0, 128, 2});
    server.start();
    std::cout << "listening on 127.0.0.1:" << server.port() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "wait-readers") {
            control.waitForReaders();
            std::cout << "idle" << std::endl;
        } else if (line.rfind("swap-path ", 0) == 0) {
            std::lock_guard lock(gSwapMutex);
            gSwapPath = line.substr(10);
            std::cout << "ok" << std::endl;
        }
    }
    server.stop();
    control.StopCore();
    return 0;
}
