// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Shared/http/HttpTransport.h"
#include "tests/support/RawServer.h"
#include "tests/support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RawServer;
using testing_support::TestServer;
using Clock = std::chrono::steady_clock;

// The bounds on elapsed time further down, 4 and 5 seconds, leave room above these limits. Raising
// a limit here means raising those bounds too.
const http::Timeouts kShortLimits{std::chrono::milliseconds(2000), std::chrono::seconds(1)};

// A file that can't be opened gives an empty string, just as an empty file does, so where the
// difference matters the tests ask fs::exists as well.
std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces any earlier contents. The temporary stream is destroyed at the end of the statement,
// which flushes and closes the file before the caller goes on to use it.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Members are destroyed in reverse order of declaration, so the transport goes first, while the
// servers it may still be connected to exist. The handlers capture this, so the fixture has to
// outlive the traffic.
class HttpTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = server_.server();
    routes.Get("/auth", [](const httplib::Request& request, httplib::Response& response) {
      // bob:s3cret
      if (request.get_header_value("Authorization") != "Basic Ym9iOnMzY3JldA==") {
        response.status = 401;
        response.set_content("<error>Could not authenticate you.</error>", "text/xml");
        return;
      }
      response.set_content("<ok/>", "text/xml");
    });
    // The digits in the path become the status. /status/302 therefore answers 302 without a
    // Location header, a redirect that leads nowhere.
    routes.Get(R"(/status/(\d+))",
               [](const httplib::Request& request, httplib::Response& response) {
                 response.status = std::stoi(request.matches[1]);
                 response.set_content("<error/>", "text/xml");
               });
    routes.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("", "text/plain");
    });
    // 0xE9 followed by a blank is Latin-1 text but not valid UTF-8, so this body shows which way
    // the transport widens bytes.
    routes.Get("/latin1", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("caf\xE9 true", "text/plain");
    });
    // The target is the path and query as they stood in the request line, so the echo shows
    // escapes such as %20 before any decoding.
    routes.Get("/target", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.target, "text/plain");
    });
    // One byte over the limit, the smallest body that must be refused.
    routes.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(HttpTransport::kMaxTextAnswer + 1, 'h'), "text/plain");
    });
    routes.Get("/truncated", [](const httplib::Request&, httplib::Response& response) {
      // The declared length of 1000 lets a client notice the shortage by counting: 10 bytes
      // arrive.
      response.set_content_provider(1000, "text/xml",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write("<statuses>", 10);
                                      return false;  // the connection closes 990 bytes short
                                    });
    });
    routes.Get("/cut-chunked", [](const httplib::Request&, httplib::Response& response) {
      // A chunked body declares no total length. Its end is marked by a closing chunk, so the
      // absence of that chunk is the sign of the cut.
      response.set_chunked_content_provider("text/xml", [](std::size_t, httplib::DataSink& sink) {
        sink.write("<statuses>", 10);
        return false;  // the connection closes before the last chunk
      });
    });
    // Endless bodies: only a transport that gives up early comes back from them.
    auto endless = [](std::string head) {
      // The head is captured by value in both lambdas, because the provider runs after the handler
      // has returned.
      return [head](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            std::size_t{1} << 32, "text/xml",
            [head](std::size_t offset, std::size_t, httplib::DataSink& sink) {
              // The first call, at offset 0, sends the head; later calls send 64 KiB of filler
              // towards a declared length of 4 GiB. A failed write returns false, which ends the
              // provider once the client has hung up.
              if (offset == 0) return sink.write(head.data(), head.size());
              const std::string filler(64 * 1024, 'x');
              return sink.write(filler.data(), filler.size());
            });
      };
    };
    routes.Get("/not-xml", endless("Service Unavailable"));
    // After a byte order mark and white space this body does begin with '<', so a look at its
    // first bytes can't refuse it and some other bound has to stop it.
    routes.Get("/endless-xml", endless("\xEF\xBB\xBF\r\n <statuses>"));
    routes.Get("/xml-after-mark", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("\xEF\xBB\xBF\r\n <statuses/>", "text/xml");
    });
    // The address of other_ is asked for when a request arrives, not here, since other_ is started
    // only further down.
    routes.Get("/elsewhere", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(other_.url("/auth"));
    });
    routes.Post("/upload", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Content-Type") + "|" + request.body,
                           "text/plain");
    });
    // Both servers get their routes before their own start().
    server_.start();
    other_.server().Get("/auth",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          otherSawCredentials_ = request.has_header("Authorization");
                          response.set_content("<ok/>", "text/xml");
                        });
    other_.server().Get("/avatar.png",
                        [this](const httplib::Request& request, httplib::Response& response) {
                          otherSawCredentials_ = request.has_header("Authorization");
                          response.set_content("PNGDATA", "image/png");
                        });
    // A loopback address of its own makes this a different host, not merely a different port.
    other_.start("127.0.0.2");
    // The process id keeps test processes that run side by side out of each other's folder.
    folder_ = fs::temp_directory_path() / ("quorbit-transport-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The default password is the one /auth accepts. A failing ASSERT_EQ returns from this helper
  // only, so the calling test would run on.
  void signIn(std::u16string_view password = u"s3cret") {
    ASSERT_EQ(transport_.setCredentials(u"bob", password), S_OK);
  }

  TestServer server_;
  TestServer other_;
  // Overwritten by each request to a route of other_, so it tells about the latest one.
  bool otherSawCredentials_ = false;
  fs::path folder_;
  HttpTransport transport_{kShortLimits};
};

TEST_F(HttpTransportTest, StatusCodeDecidesTheResultAndTheAuthenticationFlag) {
  // The rows share one transport, so their order is part of the test: the flag has to go 0, 1, 0,
  // 1, 0, 0. A flag that was set by a 401 and never cleared would fail at the 404 row.
  struct Case {
    const char* path;
    std::u16string_view password;
    HRESULT result;
    std::int32_t authenticationFailed;
  } cases[] = {
      {"/auth", u"s3cret", S_OK, 0},
      {"/auth", u"wrong", E_ACCESSDENIED, 1},
      {"/status/404", u"s3cret", E_UNEXPECTED, 0},
      {"/auth", u"wrong", E_ACCESSDENIED, 1},
      {"/status/500", u"s3cret", E_UNEXPECTED, 0},
      {"/status/302", u"s3cret", E_UNEXPECTED, 0},
  };
  const fs::path file = folder_ / "Tweets.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    signIn(c.password);
    // Written anew for each row; on the failing rows the transport itself must remove it.
    writeFile(file, "stale answer");
    EXPECT_EQ(transport_.downloadToFile(server_.url16(c.path), file.u16string(), true), c.result);
    EXPECT_EQ(transport_.authenticationFailed(), c.authenticationFailed);
    EXPECT_EQ(fs::exists(file), SUCCEEDED(c.result));
    // The same address through request(), with no slots for handles, must turn the status into the
    // same code.
    EXPECT_EQ(transport_.request(server_.url16(c.path), u"GET", true, true, true, nullptr, nullptr),
              c.result);
  }
  EXPECT_EQ(contentsOf(file), "");  // the last download failed and left nothing behind
}

TEST_F(HttpTransportTest, CredentialsAreCheckedBeforeAnyNetworkTraffic) {
  // A missing value gives E_INVALIDARG and an empty one E_FAIL. None of the four refusals may
  // leave a user name behind.
  EXPECT_EQ(transport_.setCredentials(std::nullopt, u"x"), E_INVALIDARG);
  EXPECT_EQ(transport_.setCredentials(u"bob", std::nullopt), E_INVALIDARG);
  EXPECT_EQ(transport_.setCredentials(u"", u"x"), E_FAIL);
  EXPECT_EQ(transport_.setCredentials(u"bob", u""), E_FAIL);
  EXPECT_FALSE(transport_.userName().has_value());

  const fs::path file = folder_ / "Mentions.xml";
  writeFile(file, "stale answer");
  // Without stored credentials, a call whose last argument is true is refused, yet it still clears
  // its output: the stale file goes and the text becomes empty.
  EXPECT_EQ(transport_.downloadToFile(server_.url16("/auth"), file.u16string(), true),
            E_INVALIDARG);
  EXPECT_FALSE(fs::exists(file));
  std::u16string text = u"old";
  EXPECT_EQ(transport_.getToString(server_.url16("/auth"), text, true), E_INVALIDARG);
  EXPECT_EQ(text, u"");
  // The server's own count is the proof that the refusal came before anything was sent.
  EXPECT_EQ(server_.requests(), 0);

  signIn();
  EXPECT_EQ(transport_.userName(), u"bob");
  // Shutting down forgets the credentials, so the call that signIn() had made possible is refused
  // again and the count stays at 0.
  transport_.shutdown();
  EXPECT_FALSE(transport_.password().has_value());
  EXPECT_EQ(transport_.getToString(server_.url16("/auth"), text, true), E_INVALIDARG);
  EXPECT_EQ(server_.requests(), 0);
}

TEST_F(HttpTransportTest, RefusesMissingOrMalformedArguments) {
  std::unique_ptr<http::Connection> connection;
  std::unique_ptr<http::Request> request;
  EXPECT_EQ(transport_.request(std::nullopt, u"GET", false, true, true, nullptr, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(transport_.request(server_.url16("/empty"), std::nullopt, false, true, true, nullptr,
                               nullptr),
            E_INVALIDARG);
  // A slot for the connection without one for the request is refused; the two handles are handed
  // out together.
  EXPECT_EQ(
      transport_.request(server_.url16("/empty"), u"GET", false, true, false, &connection, nullptr),
      E_INVALIDARG);
  // An address without scheme and host is present but unusable, hence E_FAIL and not E_INVALIDARG.
  EXPECT_EQ(transport_.request(u"statuses/mentions.xml", u"GET", false, true, false, &connection,
                               &request),
            E_FAIL);
  // The server's base address comes on top of the 2084 letters, so the whole is longer than 2084
  // characters.
  const std::u16string longPath = server_.url16("/") + std::u16string(2084, u'a');
  EXPECT_EQ(transport_.request(longPath, u"GET", false, true, true, nullptr, nullptr), E_FAIL);
  EXPECT_FALSE(connection);
  EXPECT_FALSE(request);
  EXPECT_EQ(transport_.downloadToFile(server_.url16("/empty"), std::nullopt, true), E_INVALIDARG);
}

TEST_F(HttpTransportTest, GetToStringReadsTheBodyAsEightBitText) {
  std::u16string text;
  EXPECT_EQ(transport_.getToString(server_.url16("/empty"), text, false), S_OK);
  EXPECT_EQ(text, u"");
  // Each byte becomes one UTF-16 unit: 0xE9 turns into U+00E9.
  EXPECT_EQ(transport_.getToString(server_.url16("/latin1"), text, false), S_OK);
  EXPECT_EQ(text, u"caf\u00e9 true");
  // The query travels in the request path unchanged.
  EXPECT_EQ(
      transport_.getToString(server_.url16("/target?user_a=bob&user_b=carol%20x"), text, false),
      S_OK);
  EXPECT_EQ(text, u"/target?user_a=bob&user_b=carol%20x");
  text = u"old";
  EXPECT_EQ(transport_.getToString(server_.url16("/status/404"), text, false), E_UNEXPECTED);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(transport_.getToString(server_.url16("/huge"), text, false), E_FAIL);
  EXPECT_EQ(text, u"");
}

// A cut-short body was returned as a successful text: half an answer passed for the whole.
TEST_F(HttpTransportTest, ABodyCutShortFailsAsTextAndAsFile) {
  signIn();
  const fs::path file = folder_ / "DMSent.xml";
  for (const char* path : {"/truncated", "/cut-chunked"}) {
    SCOPED_TRACE(path);
    // Set anew for each route, so that both failing calls have to clear it.
    std::u16string text = u"old";
    EXPECT_EQ(transport_.getToString(server_.url16(path), text, false), E_FAIL);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(transport_.downloadToFile(server_.url16(path), file.u16string(), true), E_FAIL);
    EXPECT_FALSE(fs::exists(file));
  }
}

TEST_F(HttpTransportTest, AServiceAnswerMustBeABoundedXmlDocument) {
  signIn();
  const fs::path file = folder_ / "Tweets.xml";
  // Both announce 4 GiB: an answer past the limit says so, so that the list can tell it from a
  // broken one.
  for (const char* path : {"/not-xml", "/endless-xml"}) {
    SCOPED_TRACE(path);
    const auto start = Clock::now();
    EXPECT_EQ(transport_.downloadToFile(server_.url16(path), file.u16string(), true), E_TOO_LARGE);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(file));
  }
  ASSERT_EQ(transport_.downloadToFile(server_.url16("/xml-after-mark"), file.u16string(), true),
            S_OK);
  EXPECT_EQ(contentsOf(file), "\xEF\xBB\xBF\r\n <statuses/>");
}

TEST_F(HttpTransportTest, ASilentOrMissingServerFailsWithinTheLimits) {
  signIn();
  RawServer silent(RawServer::Behaviour::Silent);
  RawServer dropping(RawServer::Behaviour::DropAfterRequest);
  const fs::path file = folder_ / "Favorites.xml";
  // Three ways to get no answer: a silent server, one that drops the connection, and port 1, where
  // the test counts on nobody listening.
  for (const std::u16string& address :
       {silent.url16("/favorites.xml"), dropping.url16("/favorites.xml"),
        std::u16string(u"http://127.0.0.1:1/favorites.xml")}) {
    writeFile(file, "stale answer");
    const auto start = Clock::now();
    EXPECT_EQ(transport_.downloadToFile(address, file.u16string(), true), E_FAIL);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    EXPECT_FALSE(fs::exists(file));
    // The flag stands for refused credentials, so a failed connection must not set it.
    EXPECT_EQ(transport_.authenticationFailed(), 0);
  }
}

TEST_F(HttpTransportTest, CredentialsNeverFollowARedirectToAnotherHost) {
  signIn();
  EXPECT_EQ(
      transport_.request(server_.url16("/elsewhere"), u"GET", true, true, true, nullptr, nullptr),
      E_UNEXPECTED);
  // Stronger than looking for a header: the redirect isn't followed at all, and the 302 itself
  // becomes the E_UNEXPECTED above.
  EXPECT_EQ(other_.requests(), 0);
}

TEST_F(HttpTransportTest, ConsecutiveRequestsTravelOverOneConnection) {
  signIn();
  const fs::path file = folder_ / "Tweets.xml";
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(transport_.downloadToFile(server_.url16("/auth"), file.u16string(), true), S_OK);
    std::u16string text;
    ASSERT_EQ(transport_.getToString(server_.url16("/latin1"), text, false), S_OK);
  }
  // Ten rounds of two calls make 20 requests. Calls with and without credentials alternate, so
  // switching between them must not cost a new connection either.
  EXPECT_EQ(server_.requests(), 20);
  EXPECT_EQ(server_.connections(), 1u);
}

TEST_F(HttpTransportTest, HandsTheHandlesToACallerWhoSendsItsOwnBody) {
  std::unique_ptr<http::Connection> connection;
  std::unique_ptr<http::Request> request;
  ASSERT_EQ(transport_.request(server_.url16("/upload"), u"POST", false, false, false, &connection,
                               &request),
            S_OK);
  ASSERT_TRUE(connection && request);
  // With these arguments request() only prepares the handles; nothing reaches the server until
  // send().
  EXPECT_EQ(server_.requests(), 0);
  // A handle outlives the transport's own internet handle.
  transport_.close();
  // The body parts are sent one after the other with nothing between them. The route echoes the
  // content type, a bar and the joined body, which is what the reply is compared with.
  ASSERT_EQ(request->send(u"Content-Type: application/x-upload; boundary=B",
                          {"--B\r\n", "image", "\r\n--B--"}),
            S_OK);
  char reply[4096];
  std::size_t count = 0;
  ASSERT_EQ(request->read(reply, sizeof reply, count), S_OK);
  EXPECT_EQ(std::string(reply, count), "application/x-upload; boundary=B|--B\r\nimage\r\n--B--");
  request.reset();
  connection.reset();
  std::u16string text;
  // close() is not final: the next call opens what it needs again.
  EXPECT_EQ(transport_.getToString(server_.url16("/latin1"), text, false), S_OK);
}

TEST_F(HttpTransportTest, AProfileImageComesWithoutCredentials) {
  signIn();
  const fs::path file = folder_ / "bob.png";
  ASSERT_EQ(transport_.downloadToFile(other_.url16("/avatar.png"), file.u16string(), false), S_OK);
  // The contents also prove that the handler ran. Without that, the flag below would be false
  // merely because it starts so.
  EXPECT_EQ(contentsOf(file), "PNGDATA");
  EXPECT_FALSE(otherSawCredentials_);

  writeFile(file, "old picture");
  // No route matches, so the server answers 404. With the last argument false this gives E_FAIL,
  // where the signed-in download of /status/404 gives E_UNEXPECTED.
  EXPECT_EQ(transport_.downloadToFile(other_.url16("/missing.png"), file.u16string(), false),
            E_FAIL);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
