#include "service/linux/daemon.h"

#include "service/hub/core_control.h"
#include "service/hub/helper_routes.h"
#include "service/hub/helper_secret.h"
#include "service/hub/helper_server.h"

#include <quorvel/build_settings.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::service {

namespace {

struct Options {
    std::string secretFile = kDefaultSecretFile;
    std::uint16_t port = build::kHelperPort;
    std::optional<std::string> createSecretFor;
};

std::optional<Options> parseOptions(int argc, char **argv, std::string &error)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(name);
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        if (name == "--secret-file") {
            options.secretFile = std::string(value);
        } else if (name == "--create-secret") {
            options.createSecretFor = std::string(value);
        } else if (name == "--port") {
            unsigned port = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc() || end != value.data() + value.size() || port > 65535) {
                error = "not a port: " + std::string(value);
                return std::nullopt;
            }
            options.port = static_cast<std::uint16_t>(port);
        } else {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
    }
    return options;
}

int createSecretFor(const Options &options)
{
    const passwd *user = ::getpwnam(options.createSecretFor->c_str());
    if (!user) {
        std::cerr << "Error: no such user " << *options.createSecretFor << '\n';
        return 1;
    }
    const auto error = createSecretFile(options.secretFile, user->pw_gid);
    if (!error.empty()) {
        std::cerr << "Error: " << error << '\n';
        return 1;
    }
    return 0;
}

int serve(const Options &options, const std::string &expectedDigest)
{
    std::string error;
    const auto secret = loadSecretFile(options.secretFile, error);
    if (secret.empty()) {
        std::cerr << "Error: " << error << '\n';
        return 1;
    }

    // The stop signals are taken by sigwait below; every thread started from
    // here on inherits the block, and the core gets a clean mask back.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    CoreControl control(expectedDigest);
    HelperRoutes routes(control, secret);
    ServerOptions serverOptions;
    serverOptions.address = build::kHelperHost;
    serverOptions.port = options.port;
    std::optional<HelperServer> server;
    try {
        server.emplace(routes, serverOptions);
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    server->start();
    std::cout << "listening on " << serverOptions.address << ':' << server->port() << std::endl;

    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
    server->stop();
    control.StopCore();
    std::cout << "stopped by signal " << signal << std::endl;
    return 0;
}

} // namespace

std::string createSecretFile(const std::string &path, unsigned gid)
{
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const auto folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return "cannot create " + folder + ": " + std::strerror(errno);
    }
    const std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot create " + temporary + ": " + std::strerror(errno);
    const auto secret = generateSecret() + "\n";
    bool ok = ::fchown(fd, ::geteuid(), static_cast<gid_t>(gid)) == 0 && ::fchmod(fd, 0640) == 0
        && ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = ok ? errno : savedErrno;
        ::unlink(temporary.c_str());
        return "cannot write " + path + ": " + std::strerror(code);
    }
    return {};
}

int DaemonMain(int argc, char **argv, const std::string &expectedDigest)
{
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "Error: " << error << "\nusage: quorvelHelperService [--secret-file PATH] [--port N]\n"
                  << "       quorvelHelperService --create-secret USER [--secret-file PATH]\n";
        return 2;
    }
    if (options->createSecretFor)
        return createSecretFor(*options);
    return serve(*options, expectedDigest);
}

} // namespace quorvel::service
