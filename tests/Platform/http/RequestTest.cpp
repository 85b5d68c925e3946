// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "Platform/base/Log.h"
#include "Platform/http/Request.h"
#include "Platform/http/Url.h"
#include "tests/support/RawServer.h"
#include "tests/support/TestServer.h"

namespace {

using testing_support::RawServer;
using testing_support::TestServer;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBigBody = 1024 * 1024 + 17;

char patternByte(std::size_t i) { return static_cast<char>('a' + i % 23); }

// Short limits, so that a silent server fails the test quickly instead of hanging it.
std::shared_ptr<http::Internet> openInternet() {
  return http::Internet::open(u"Quorbit",
                              {std::chrono::milliseconds(2000), std::chrono::seconds(1)});
}

class RequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = server_.server();
    routes.Get("/hello", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard<std::mutex> guard(mutex_);
      lastAgent_ = request.get_header_value("User-Agent");
      lastAuthorization_ = request.get_header_value("Authorization");
      response.set_content("hello", "text/plain");
    });
    routes.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          kBigBody, "application/octet-stream",
          [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::string piece(std::min<std::size_t>(length, 7000), '\0');
            for (std::size_t i = 0; i < piece.size(); ++i) {
              piece[i] = patternByte(offset + i);
            }
            return sink.write(piece.data(), piece.size());
          });
    });
    auto echo = [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard<std::mutex> guard(mutex_);
      lastMethod_ = request.method;
      lastContentType_ = request.get_header_value("Content-Type");
      response.set_content(request.body, "text/plain");
    };
    routes.Post("/echo", echo);
    routes.Delete("/echo", echo);
    routes.Get("/truncated", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(1000, "text/plain",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(std::string(100, 'x').data(), 100);
                                      return false;  // closes with 900 bytes missing
                                    });
    });
    routes.Get("/stalls", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          1000, "text/plain", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0) return sink.write(std::string(100, 'y').data(), 100);
            waitForRelease();
            return false;
          });
    });
    // 200 bytes a second, never quiet long enough to stall.
    routes.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(100000, "text/plain",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                      return sink.write("0123456789", 10);
                                    });
    });
    // Brisk, but without end.
    routes.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(std::size_t{1} << 32, "text/plain",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                      const std::string piece(16 * 1024, 'z');
                                      return sink.write(piece.data(), piece.size());
                                    });
    });
    routes.Get("/elsewhere", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(other_.url("/hello"));
    });
    server_.start();
    other_.server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("other", "text/plain");
    });
    other_.start("127.0.0.2");
  }

  void TearDown() override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      released_ = true;
    }
    release_.notify_all();
  }

  void waitForRelease() {
    std::unique_lock<std::mutex> lock(mutex_);
    release_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
  }

  std::unique_ptr<http::Request> open(
      std::u16string_view address, std::u16string_view verb = u"GET",
      std::optional<http::Credentials> credentials = std::nullopt,
      http::Request::Redirects redirects = http::Request::Redirects::Refuse) {
    auto url = http::splitUrl(address);
    if (!url) return nullptr;
    connection_ = http::Connection::open(internet_, *url, std::move(credentials));
    return http::Request::open(*connection_, verb, url->path, redirects);
  }

  static HRESULT readAll(http::Request& request, std::string& body, std::size_t chunk = 4096) {
    std::vector<char> buffer(chunk);
    for (;;) {
      std::size_t count = 0;
      const HRESULT hr = request.read(buffer.data(), buffer.size(), count);
      if (FAILED(hr) || count == 0) return hr;
      body.append(buffer.data(), count);
    }
  }

  TestServer server_;
  TestServer other_;
  std::shared_ptr<http::Internet> internet_ = openInternet();
  std::unique_ptr<http::Connection> connection_;
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::string lastAgent_, lastAuthorization_, lastMethod_, lastContentType_;
};

TEST_F(RequestTest, StreamsABodyLargerThanItsBufferIntact) {
  auto request = open(server_.url16("/big"));
  ASSERT_TRUE(request);
  ASSERT_EQ(request->send(u""), S_OK);
  std::u16string status;
  ASSERT_EQ(request->statusCode(status), S_OK);
  EXPECT_EQ(status, u"200");
  std::string body;
  ASSERT_EQ(readAll(*request, body), S_OK);
  ASSERT_EQ(body.size(), kBigBody);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < body.size(); ++i) wrong += body[i] != patternByte(i);
  EXPECT_EQ(wrong, 0u);
}

TEST_F(RequestTest, SendsTheUserAgentAndBasicCredentialsOnlyWhenGiven) {
  auto plain = open(server_.url16("/hello"));
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->send(u""), S_OK);
  {
    std::lock_guard<std::mutex> guard(mutex_);
    EXPECT_EQ(lastAgent_, "Quorbit");
    EXPECT_TRUE(lastAuthorization_.empty());
  }
  // The password travels as UTF-8, like the user name.
  auto signedIn =
      open(server_.url16("/hello"), u"GET", http::Credentials{u"alice", u"p\u00e4ssw\u00f6rd"});
  ASSERT_TRUE(signedIn);
  ASSERT_EQ(signedIn->send(u""), S_OK);
  std::lock_guard<std::mutex> guard(mutex_);
  EXPECT_TRUE(lastAuthorization_ == "Basic YWxpY2U6cMOkc3N3w7ZyZA==");
}

TEST_F(RequestTest, SendsTheCallersHeadersAndBodyPiecesInOrder) {
  auto post = open(server_.url16("/echo"), u"POST");
  ASSERT_TRUE(post);
  std::string file(10000, '\0');
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = patternByte(i);
  ASSERT_EQ(post->send(u"Content-Type: application/x-upload; charset=UTF-8; boundary=B\r\n",
                       {"head|", file, "|tail"}),
            S_OK);
  std::string body;
  ASSERT_EQ(readAll(*post, body), S_OK);
  EXPECT_TRUE(body == "head|" + file + "|tail") << body.size() << " bytes came back";
  {
    std::lock_guard<std::mutex> guard(mutex_);
    EXPECT_EQ(lastMethod_, "POST");
    EXPECT_EQ(lastContentType_, "application/x-upload; charset=UTF-8; boundary=B");
  }

  auto remove = open(server_.url16("/echo"), u"DELETE");
  ASSERT_TRUE(remove);
  ASSERT_EQ(remove->send(u"Content-Type:application/x-www-form-urlencoded;charset=utf-8"), S_OK);
  body.clear();
  ASSERT_EQ(readAll(*remove, body), S_OK);
  EXPECT_EQ(body, "");
  std::lock_guard<std::mutex> guard(mutex_);
  EXPECT_EQ(lastMethod_, "DELETE");
  EXPECT_EQ(lastContentType_, "application/x-www-form-urlencoded;charset=utf-8");
}

TEST_F(RequestTest, ARedirectIsTheAnswerAndItsTargetNeverSeesTheCredentials) {
  auto request = open(server_.url16("/elsewhere"), u"GET", http::Credentials{u"bob", u"s3cret"},
                      http::Request::Redirects::Follow);
  ASSERT_TRUE(request);
  ASSERT_EQ(request->send(u""), S_OK);
  std::u16string status;
  ASSERT_EQ(request->statusCode(status), S_OK);
  EXPECT_EQ(status, u"302");
  EXPECT_EQ(other_.requests(), 0);
}

TEST_F(RequestTest, ABodyCutShortFailsAfterTheBytesThatCame) {
  auto request = open(server_.url16("/truncated"));
  ASSERT_TRUE(request);
  ASSERT_EQ(request->send(u""), S_OK);
  std::string body;
  EXPECT_EQ(readAll(*request, body), E_FAIL);
  EXPECT_EQ(body, std::string(100, 'x'));
}

TEST_F(RequestTest, ABodyThatStallsFailsWithinTheLimit) {
  auto request = open(server_.url16("/stalls"));
  ASSERT_TRUE(request);
  ASSERT_EQ(request->send(u""), S_OK);
  const auto start = Clock::now();
  std::string body;
  EXPECT_EQ(readAll(*request, body), E_FAIL);
  EXPECT_EQ(body, std::string(100, 'y'));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST_F(RequestTest, ATricklingOrEndlessBodyFailsWithinTheLimits) {
  http::Timeouts limits{std::chrono::milliseconds(2000), std::chrono::seconds(1)};
  limits.lowSpeedWindow = std::chrono::seconds(1);
  limits.readDeadline = std::chrono::seconds(3);
  internet_ = http::Internet::open(u"Quorbit", limits);
  struct Case {
    const char* path;
    std::chrono::milliseconds atLeast, below;
  } cases[] = {
      {"/trickle", std::chrono::milliseconds(900), std::chrono::milliseconds(2500)},
      {"/endless", std::chrono::milliseconds(2900), std::chrono::milliseconds(4500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto start = Clock::now();
    auto request = open(server_.url16(c.path));
    ASSERT_TRUE(request);
    ASSERT_EQ(request->send(u""), S_OK);
    std::string body;
    EXPECT_EQ(readAll(*request, body), E_FAIL);
    EXPECT_FALSE(body.empty());
    const auto took = Clock::now() - start;
    EXPECT_GE(took, c.atLeast);
    EXPECT_LT(took, c.below);
  }
}

TEST_F(RequestTest, AReaderThatKeepsTheBodyWaitingIsNoSlowServer) {
  http::Timeouts limits{std::chrono::milliseconds(2000), std::chrono::seconds(1)};
  limits.lowSpeedWindow = std::chrono::seconds(1);
  internet_ = http::Internet::open(u"Quorbit", limits);
  auto request = open(server_.url16("/big"));
  ASSERT_TRUE(request);
  ASSERT_EQ(request->send(u""), S_OK);
  char first[16];
  std::size_t count = 0;
  ASSERT_EQ(request->read(first, sizeof first, count), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::string body(first, count);
  EXPECT_EQ(readAll(*request, body), S_OK);
  EXPECT_EQ(body.size(), kBigBody);
}

TEST_F(RequestTest, NoAnswerIsAFailedSend) {
  RawServer silent(RawServer::Behaviour::Silent);
  RawServer dropping(RawServer::Behaviour::DropAfterRequest);
  int deadPort = 0;
  {
    RawServer closed(RawServer::Behaviour::Silent);
    deadPort = closed.port();
  }
  const std::string deadAddress = "http://127.0.0.1:" + std::to_string(deadPort) + "/";
  const std::u16string dead(deadAddress.begin(), deadAddress.end());
  for (const std::u16string& address : {silent.url16("/"), dropping.url16("/"), dead}) {
    const auto start = Clock::now();
    auto request = open(address);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->send(u""), E_FAIL);
    std::u16string status;
    EXPECT_EQ(request->statusCode(status), E_FAIL);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
  }
  EXPECT_EQ(silent.accepted(), 1);
}

// A failure is logged with its cause whatever the verbosity; with verbose logging every answer is
// listed with its status. Neither line shows a query's values or the credentials.
TEST_F(RequestTest, LogsFailuresAlwaysAndAnswersWhenVerbose) {
  int deadPort = 0;
  {
    RawServer closed(RawServer::Behaviour::Silent);
    deadPort = closed.port();
  }
  const std::string dead =
      "http://127.0.0.1:" + std::to_string(deadPort) + "/x.xml?since_id=value-z9q";
  const http::Credentials secret{u"alice", u"s3cret-pass"};
  logging::setVerbose(false);
  ::testing::internal::CaptureStderr();
  auto refused = open(std::u16string(dead.begin(), dead.end()), u"GET", secret);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->send(u""), E_FAIL);
  auto quiet = open(server_.url16("/hello?q=lunch"), u"GET", secret);
  ASSERT_TRUE(quiet);
  ASSERT_EQ(quiet->send(u""), S_OK);
  const std::string plain = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(plain.rfind("Quorbit: http: GET http://127.0.0.1:" + std::to_string(deadPort) +
                            "/x.xml?since_id=\xE2\x80\xA6 failed after ",
                        0),
            0u)
      << plain;
  // The cause follows (curl's words, and the system's where there are some); which one depends on
  // what answers at a freed port on a busy machine, so only its presence is checked here.
  EXPECT_GT(plain.find(": ", plain.find(" failed after ")), plain.find(" failed after ")) << plain;
  EXPECT_EQ(plain.find("/hello"), std::string::npos) << "an answer is no warning: " << plain;

  logging::setVerbose(true);
  ::testing::internal::CaptureStderr();
  auto listed = open(server_.url16("/hello?q=lunch"), u"GET", secret);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->send(u""), S_OK);
  const std::string verbose = ::testing::internal::GetCapturedStderr();
  logging::setVerbose(false);
  EXPECT_NE(verbose.find("Quorbit: http: GET " + server_.url("/hello?q=\xE2\x80\xA6") + " 200 "),
            std::string::npos)
      << verbose;
  for (const std::string& text : {plain, verbose}) {
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(text.find("lunch"), std::string::npos);
    EXPECT_EQ(text.find("value-z9q"), std::string::npos);
    EXPECT_EQ(text.find("YWxpY2U6"), std::string::npos);  // "alice:" in Basic form
  }
}

TEST_F(RequestTest, RefusesMalformedRequests) {
  for (std::u16string_view verb : {u"", u"get", u"GE T", u"GET\r\nX"}) {
    EXPECT_FALSE(open(server_.url16("/hello"), verb));
  }
  auto url = http::splitUrl(server_.url16("/"));
  auto connection = http::Connection::open(internet_, *url, std::nullopt);
  for (std::u16string_view path : {u"", u"hello", u"/a b", u"/a\r\nHost: x"}) {
    EXPECT_FALSE(http::Request::open(*connection, u"GET", path));
  }
  auto request = open(server_.url16("/hello"));
  EXPECT_EQ(request->send(u"NoColon"), E_INVALIDARG);
  EXPECT_EQ(request->send(u"X-Split: a\rb"), E_INVALIDARG);
  EXPECT_EQ(request->send(u"", {"a body"}), E_INVALIDARG);
  EXPECT_EQ(request->send(u""), S_OK);
  EXPECT_EQ(request->send(u""), E_FAIL);
  EXPECT_EQ(server_.requests(), 1);
}

TEST_F(RequestTest, ThreadsShareOneInternetHandle) {
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      auto url = http::splitUrl(server_.url16("/hello"));
      auto connection = http::Connection::open(internet_, *url, std::nullopt);
      for (int i = 0; i < 10; ++i) {
        auto request = http::Request::open(*connection, u"GET", url->path);
        std::string body;
        if (request && request->send(u"") == S_OK && readAll(*request, body) == S_OK &&
            body == "hello") {
          ++answered;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(answered.load(), 80);
}

}  // namespace
