#pragma once
// A self-signed certificate and its key (P-256), as PEM text, for tests that serve TLS on the
// loopback: valid from an hour ago for a day, named "localhost", a CA of its own, so that a client
// that trusts it verifies the server it is served by.

#include <string>

namespace zorvo::test
{
struct PemCertificate
{
    std::string certificate;
    std::string key;
};

// altNames: the subject's alternative names in OpenSSL's form ("DNS:localhost,IP:127.0.0.1").
PemCertificate MakeSelfSignedCertificate(const std::string& altNames);
} // namespace zorvo::test
