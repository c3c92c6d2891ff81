#pragma once
// A local TCP port that refuses every connection for as long as the object
// lives: bound and never listening, so no other process of the machine (a
// test server run beside this one) can take it in the meantime.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class PortaFechada {
public:
    PortaFechada()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_socket < 0) return;
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        endereco.sin_port = 0;
        socklen_t tamanho = sizeof endereco;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&endereco), &tamanho) == 0)
            m_porta = ntohs(endereco.sin_port);
    }
    ~PortaFechada()
    {
        if (m_socket >= 0) ::close(m_socket);
    }
    PortaFechada(const PortaFechada &) = delete;
    PortaFechada &operator=(const PortaFechada &) = delete;

    int porta() const { return m_porta; }

private:
    int m_socket = -1;
    int m_porta = 0;
};
