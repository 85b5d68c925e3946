// SPDX-License-Identifier: GPL-3.0-or-later
// Requests to servers whose certificates the system does not trust: refused, and described; let
// through by the one pinned certificate or by the authorities the environment names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/http/Request.h"
#include "Platform/http/Url.h"
#include "Platform/http/UrlDownload.h"
#include "tests/support/TlsServer.h"

namespace {

using testing_support::TlsServer;

struct Outcome {
  HRESULT sent = E_FAIL;
  std::u16string status;
  std::optional<http::CertificateFailure> failure;
};

// A fresh internet handle per request, so that the environment is read as it is now.
Outcome get(const TlsServer& server, const std::string& pin = {}) {
  Outcome outcome;
  auto internet = http::Internet::open(u"Quorbit");
  const auto url = http::splitUrl(server.url16("/"));
  auto connection = http::Connection::open(internet, *url, std::nullopt, pin);
  auto request = http::Request::open(*connection, u"GET", url->path);
  outcome.sent = request->send(u"");
  request->statusCode(outcome.status);
  outcome.failure = request->certificateFailure();
  return outcome;
}

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() { unsetenv(name_); }

 private:
  const char* name_;
};

class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("SSL_CERT_FILE");
    unsetenv("SSL_CERT_DIR");
    ASSERT_TRUE(server_.running()) << "openssl s_server did not start";
  }

  TlsServer server_{"Quorbit Test Server"};
};

TEST_F(TlsTest, AnUntrustedCertificateIsRefusedAndDescribed) {
  const Outcome outcome = get(server_);
  EXPECT_EQ(outcome.sent, E_FAIL);
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->host, "127.0.0.1");
  EXPECT_NE(outcome.failure->issuer.find("Quorbit Test Server"), std::string::npos)
      << outcome.failure->issuer;
  EXPECT_EQ(outcome.failure->sha256, server_.fingerprint());
  EXPECT_FALSE(outcome.failure->reason.empty());
}

TEST_F(TlsTest, ThePinnedCertificateIsTrustedUntilItChanges) {
  const Outcome pinned = get(server_, server_.fingerprint());
  EXPECT_EQ(pinned.sent, S_OK);
  EXPECT_EQ(pinned.status, u"200");
  EXPECT_FALSE(pinned.failure);

  // The same host with another certificate: the pin does not carry over.
  TlsServer changed("Quorbit Test Server");
  ASSERT_TRUE(changed.running());
  ASSERT_NE(changed.fingerprint(), server_.fingerprint());
  const Outcome refused = get(changed, server_.fingerprint());
  EXPECT_EQ(refused.sent, E_FAIL);
  ASSERT_TRUE(refused.failure);
  EXPECT_EQ(refused.failure->sha256, changed.fingerprint());
}

// A picture on a server the user trusted by hand comes through the same pin; without it the
// download fails and leaves no file.
TEST_F(TlsTest, ADownloadTakesThePinnedCertificateToo) {
  auto internet = http::Internet::open(u"Quorbit");
  const std::string file = ::testing::TempDir() + "/quorbit-pinned-download";
  const std::u16string path(file.begin(), file.end());
  EXPECT_EQ(http::downloadUrlToFile(internet, server_.url16("/"), path, 1 << 20), E_FAIL);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(http::downloadUrlToFile(internet, server_.url16("/"), path, 1 << 20,
                                    server_.fingerprint()),
            S_OK);
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
}

TEST_F(TlsTest, TheEnvironmentNamesTheTrustedAuthorities) {
  TlsServer other("Another Authority");
  ASSERT_TRUE(other.running());
  struct Case {
    const char* variable;
    std::string value;
    bool trusted;
  };
  const Case cases[] = {
      {"SSL_CERT_FILE", server_.certificateFile(), true},
      {"SSL_CERT_DIR", server_.certificateFolder(), true},
      {"SSL_CERT_FILE", other.certificateFile(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    ScopedVariable variable(c.variable, c.value);
    const Outcome outcome = get(server_);
    EXPECT_EQ(outcome.sent == S_OK, c.trusted);
    EXPECT_EQ(!outcome.failure, c.trusted);
  }
}

}  // namespace
