#pragma once
// A loopback port that takes no new connection and refuses none either: its listening
// socket's queue is filled with connections nobody accepts, so the kernel drops every
// further handshake and a connect to it stays pending until the caller gives up.
#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace quorvel::platform::testing {

class SilentPort
{
public:
    SilentPort()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // How many connections the queue takes depends on the kernel's settings, so
        // fill it until one attempt hangs: from then on the port is silent.
        for (int i = 0; i < 16; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK);
            ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address));
            pollfd done{client, POLLOUT, 0};
            if (::poll(&done, 1, 500) == 0) {
                ::close(client);
                m_silent = true;
                return;
            }
            m_fillers.push_back(client);
        }
    }

    ~SilentPort()
    {
        for (const int client : m_fillers)
            ::close(client);
        if (m_listener >= 0)
            ::close(m_listener);
    }

    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    /// False when the queue could not be filled; the port then proves nothing.
    [[nodiscard]] bool isSilent() const { return m_silent; }
    [[nodiscard]] quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    bool m_silent = false;
    std::vector<int> m_fillers;
};

} // namespace quorvel::platform::testing
