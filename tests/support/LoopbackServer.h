#pragma once
// A tiny HTTP and WebSocket server on 127.0.0.1 at a port the system picks, for testing the real
// network transport. Optionally over TLS with a self-signed certificate made at start (for
// "localhost" and 127.0.0.1), whose PEM file a client may trust.
//
// HTTP: answers every request with the status named by a path "/status/<n>" (else 200) and the body
//   "<method> <target> <body>|<authorization header>".
// WebSocket: echoes every binary message; a message "close:<code>" makes the server close with that
//   code. The target of each upgrade request is recorded.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorvo::test
{
class LoopbackServer
{
public:
    // altNames: the names the certificate is made for (TLS only).
    explicit LoopbackServer(bool tls = false, std::string altNames = "DNS:localhost,IP:127.0.0.1");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const;
    // The PEM file of the self-signed certificate (TLS only).
    const std::string& CertificateFile() const;
    std::vector<std::string> SocketTargets() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
} // namespace zorvo::test
