/*
 * Builds the certificate in memory with OpenSSL: a fresh key, then the fields and extensions, then
 * the signature, and last the PEM text of both. The OpenSSL objects are freed by hand before the
 * return, so only the two strings leave.
 */
#include "tests/support/SelfSignedCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <utility>

namespace zorvo::test
{
PemCertificate MakeSelfSignedCertificate(const std::string& altNames)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // X.509 versions count from zero: 2 means v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, altNames.c_str()},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}})
    {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signed last: the signature covers everything set above, so a later change would break
    // verification.
    X509_sign(cert, key, EVP_sha256());
    auto toText = [](BIO* bio)
    {
        char* data = nullptr;
        // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
        const long n = BIO_get_mem_data(bio, &data);
        std::string text(data, static_cast<size_t>(n));
        BIO_free(bio);
        return text;
    };
    BIO* certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    PemCertificate out{toText(certBio), toText(keyBio)};
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}
} // namespace zorvo::test
