// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TLS server on 127.0.0.1 with a self-signed certificate of its own, made for the run: the
// `openssl s_server` program answering every request with a small page. Two servers have two
// different certificates, as a server whose certificate changed would.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace testing_support {

class TlsServer {
 public:
  // commonName goes into the certificate's subject and issuer (it signs itself).
  explicit TlsServer(std::string_view commonName = "Quorbit Test Server");
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  std::u16string url16(std::string_view path) const;
  // The certificate in PEM form, in a file of the server's own folder.
  const std::string& certificateFile() const { return certificateFile_; }
  // A folder holding the certificate under its hash name, as SSL_CERT_DIR expects.
  const std::string& certificateFolder() const { return certificateFolder_; }
  // The SHA-256 fingerprint as openssl prints it ("AB:CD:…").
  const std::string& fingerprint() const { return fingerprint_; }

 private:
  std::string folder_;
  std::string certificateFile_;
  std::string certificateFolder_;
  std::string fingerprint_;
  std::FILE* output_ = nullptr;  // the server's standard output
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
