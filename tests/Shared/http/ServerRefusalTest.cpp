// SPDX-License-Identifier: GPL-3.0-or-later
// What a server said when it refused a request: read from its error answers (GNU social's own),
// kept for the thread that made the request, and never invented for an exchange that got no answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "Shared/http/ErrorText.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/http/ServerRefusal.h"
#include "tests/support/RawServer.h"
#include "tests/support/TestServer.h"

namespace {

using testing_support::RawServer;
using testing_support::TestServer;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(QUORBIT_FIXTURES_DIR) + "/peer/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr char16_t kDuplicate[] =
    u"Too many duplicate messages too quickly; take a breather and post again in a few minutes.";

TEST(ErrorText, IsTheErrorUnderTheHashRootAsText) {
  struct Case {
    const char* name;
    std::string document;
    std::optional<std::u16string> text;
  };
  const Case cases[] = {
      {"repeated retweet", fixture("write-statuses_retweet-again.xml"), kDuplicate},
      {"unknown user", fixture("error-404-users_show-unknown.xml"), u"User not found."},
      {"markup is text", "<hash><error> 1 &lt; 2 &lt;b&gt;x&lt;/b&gt;\n</error></hash>",
       u"1 < 2 <b>x</b>"},
      {"utf-8", "<hash><error>caf\xc3\xa9</error></hash>", u"caf\u00e9"},
      {"only white space", "<hash><error> \n </error></hash>", std::nullopt},
      {"another root", "<error>Could not authenticate you.</error>", std::nullopt},
      {"nested deeper", "<hash><x><error>no</error></x></hash>", std::nullopt},
      {"an answer", fixture("users_show-bob.xml"), std::nullopt},
      {"not XML", "Internal Server Error", std::nullopt},
      {"cut short", "<hash><error>Too many", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseErrorText(c.document), c.text);
  }
  // A text of any length is cut to a message's size.
  const auto longText =
      ParseErrorText("<hash><error>" + std::string(5000, 'a') + "</error></hash>");
  ASSERT_TRUE(longText);
  EXPECT_EQ(longText->size(), 500u);
}

class ServerRefusals : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto serve = [this](const std::string& path, int status, std::string body) {
      server_.server().Get(path, [status, body](const httplib::Request&, httplib::Response& r) {
        r.status = status;
        r.set_content(body, "application/xml; charset=utf-8");
      });
      server_.server().Post(path, [status, body](const httplib::Request&, httplib::Response& r) {
        r.status = status;
        r.set_content(body, "application/xml; charset=utf-8");
      });
    };
    serve("/retweet", 400, fixture("write-statuses_retweet-again.xml"));
    serve("/show", 404, fixture("error-404-users_show-unknown.xml"));
    serve("/ok", 200, fixture("users_show-bob.xml"));
    serve("/plain", 500, "Internal Server Error");
    server_.start();
    ASSERT_EQ(transport_.setCredentials(u"alice", u"test-secret"), S_OK);
  }

  TestServer server_;
  HttpTransport transport_;
};

// Each way of asking (a write, a text, a file) leaves the server's words behind on a refusal,
// and the next request that succeeds, or gets no error text, leaves none.
TEST_F(ServerRefusals, EachRequestLeavesWhatTheServerSaid) {
  const auto file = std::filesystem::temp_directory_path() / "quorbit-refusal-test.xml";
  const std::u16string path = file.u16string();
  const auto post = [&](const char* where) {
    return transport_.request(server_.url16(where), u"POST", true, true, true, nullptr, nullptr);
  };
  const auto text = [&](const char* where) {
    std::u16string body;
    return transport_.getToString(server_.url16(where), body, true);
  };
  const auto download = [&](const char* where) {
    return transport_.downloadToFile(server_.url16(where), path, true);
  };
  const std::vector<std::function<HRESULT(const char*)>> runs = {post, text, download};
  for (const auto& run : runs) {
    EXPECT_EQ(run("/retweet"), E_UNEXPECTED);
    ASSERT_TRUE(server_refusal::last());
    EXPECT_EQ(server_refusal::last()->status, u"400");
    EXPECT_EQ(server_refusal::last()->text, kDuplicate);

    EXPECT_EQ(run("/show"), E_UNEXPECTED);
    ASSERT_TRUE(server_refusal::last());
    EXPECT_EQ(server_refusal::last()->status, u"404");
    EXPECT_EQ(server_refusal::last()->text, u"User not found.");

    EXPECT_EQ(run("/ok"), S_OK);
    EXPECT_FALSE(server_refusal::last());
    EXPECT_EQ(run("/show"), E_UNEXPECTED);
    EXPECT_EQ(run("/plain"), E_UNEXPECTED);
    EXPECT_FALSE(server_refusal::last());
  }
  std::filesystem::remove(file);
}

TEST_F(ServerRefusals, BelongToTheThreadThatAsked) {
  ASSERT_EQ(transport_.request(server_.url16("/show"), u"GET", true, true, true, nullptr, nullptr),
            E_UNEXPECTED);
  bool otherSees = true;
  std::thread([&] { otherSees = server_refusal::last().has_value(); }).join();
  EXPECT_FALSE(otherSees);
  EXPECT_TRUE(server_refusal::last());
}

TEST(ServerRefusalsOffline, AnExchangeWithoutAnAnswerLeavesNone) {
  RawServer dropping(RawServer::Behaviour::DropAfterRequest);
  HttpTransport transport;
  server_refusal::restore(ServerRefusal{u"400", u"stale"});
  EXPECT_EQ(transport.request(dropping.url16("/x"), u"GET", false, true, true, nullptr, nullptr),
            E_FAIL);
  EXPECT_FALSE(server_refusal::last());
}

}  // namespace
