// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/TlsCheck.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace http {
namespace {

std::string fingerprintOf(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    if (i > 0) out += ':';
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

std::string oneLine(const X509_NAME* name) {
  if (!name) return {};
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  if (!bio) return {};
  // UTF-8 as it stands, without the escapes of the RFC 2253 form.
  const unsigned long flags = XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB;
  if (X509_NAME_print_ex(bio.get(), name, 0, flags) < 0) return {};
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// The chain is verified against the trusted authorities with the host's name (or address) as a
// further requirement, so that a trusted certificate for another host is refused here as well.
bool chainHolds(X509_STORE_CTX* store, const std::string& host) {
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(store);
  if (!param) return false;
  if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1 &&
      X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1) {
    return false;
  }
  return X509_verify_cert(store) == 1;
}

int verify(X509_STORE_CTX* store, void* self) {
  auto& check = *static_cast<TlsCheck*>(self);
  X509* leaf = X509_STORE_CTX_get0_cert(store);
  const std::string fingerprint = fingerprintOf(leaf);
  if (!check.pinnedSha256.empty() && !fingerprint.empty() && fingerprint == check.pinnedSha256) {
    X509_STORE_CTX_set_error(store, X509_V_OK);
    return 1;
  }
  if (chainHolds(store, check.host)) return 1;
  int error = X509_STORE_CTX_get_error(store);
  if (error == X509_V_OK) {
    error = X509_V_ERR_UNSPECIFIED;
    X509_STORE_CTX_set_error(store, error);
  }
  check.failure = CertificateFailure{check.host, oneLine(leaf ? X509_get_subject_name(leaf) : nullptr),
                                     oneLine(leaf ? X509_get_issuer_name(leaf) : nullptr),
                                     fingerprint, X509_verify_cert_error_string(error)};
  return 0;
}

CURLcode onSslContext(CURL*, void* context, void* self) {
  SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), &verify, self);
  return CURLE_OK;
}

}  // namespace

bool TlsCheck::install(CURL* easy) {
  failure.reset();
  bool ok = curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &onSslContext) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this) == CURLE_OK;
  if (ok && !pinnedSha256.empty()) {
    // The pinned certificate stands for the host whatever names it holds; any other certificate
    // still has its name checked above. A resumed session would skip the check altogether.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  }
  return ok;
}

}  // namespace http
