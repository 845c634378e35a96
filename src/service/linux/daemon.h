#pragma once

#include <string>

namespace quorvel::service {

/// Default place of the installation's secret on Linux (see helper_secret.h).
inline constexpr const char *kDefaultSecretFile = "/etc/quorvel/helper-secret";

/// The Linux helper: a foreground daemon run by systemd (quorvelHelperService.service).
///
///   quorvelHelperService [--secret-file PATH] [--port N]
///       serve on 127.0.0.1 (the build's helper port unless --port is given;
///       0 picks a free port). Prints "listening on 127.0.0.1:<port>" once the
///       listener exists. SIGTERM and SIGINT stop the core, then the daemon
///       exits with status 0.
///   quorvelHelperService --create-secret USER [--secret-file PATH]
///       (installation, as root) writes a fresh secret readable by root and
///       USER's group only, then exits.
///
/// Returns the process exit status. `expectedDigest` is the core digest fixed
/// at build time.
int DaemonMain(int argc, char **argv, const std::string &expectedDigest);

/// Writes a fresh secret to `path` (replacing an old one) owned by this user
/// and readable by group `gid`, mode 0640. Returns an error text, empty on success.
[[nodiscard]] std::string createSecretFile(const std::string &path, unsigned gid);

} // namespace quorvel::service
