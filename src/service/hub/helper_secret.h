#pragma once

#include <string>
#include <string_view>

namespace quorvel::service {

/// The per-installation secret that authenticates the client to the helper.
///
/// The helper starts programs with administrator rights, so the routes that act
/// (`start`, `stop`, `logs`) answer only a caller that proves it may read the
/// secret file. The client sends the file's content in the request header
/// `X-Quorvel-Helper-Token`. `ping` needs no token: it only returns the public
/// core digest, and the client must be able to tell whether the service is its
/// own before anything else.
///
/// The secret is 32 random bytes written as 64 lower-case hexadecimal
/// characters (a trailing line break is allowed). It is created when the service
/// is installed, readable only by the service account and the installing user:
///  - Linux: `quorvelHelperService --create-secret <user>` (as root) writes
///    /etc/quorvel/helper-secret (or `--secret-file`) owned by root, group of
///    <user>, mode 0640. The daemon refuses to serve when the file is missing,
///    malformed, not owned by the daemon's user, or open to other users.
///  - Windows: `quorvelHelperService.exe --create-secret` (run elevated by the
///    installing user) writes %ProgramData%\quorvelHelperService\helper-secret
///    with an access list that grants only SYSTEM, Administrators and the
///    installing user.
inline constexpr std::string_view kHelperTokenHeader = "X-Quorvel-Helper-Token";
inline constexpr std::size_t kSecretHexLength = 64;

/// Normalises file content to the secret: strips one trailing "\n" or "\r\n";
/// returns empty when the rest is not 64 lower-case hexadecimal characters.
[[nodiscard]] std::string parseSecret(std::string_view content);

/// Compares without an early exit, so the time taken says nothing about how
/// much of a guessed token was right.
[[nodiscard]] bool constantTimeEquals(std::string_view a, std::string_view b);

/// 64 lower-case hexadecimal characters from the system's random source.
[[nodiscard]] std::string generateSecret();

/// Reads and checks the secret file; on failure returns empty and sets `error`.
[[nodiscard]] std::string loadSecretFile(const std::string &path, std::string &error);

} // namespace quorvel::service
