// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/http/UrlDownload.h"
#include "tests/support/LargeBody.h"
#include "tests/support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BodyLength;
using testing_support::LargeBodyRecord;
using testing_support::TestServer;

constexpr std::uint64_t kLimit = 1024 * 1024;
// Enough for every test's address; the size limit is what the tests are about.
constexpr std::uint64_t kAnySize = 1024 * 1024;

// Waits up to five seconds for the server to notice that the client went.
bool clientLeaves(const LargeBodyRecord& record) {
  for (int i = 0; i < 500 && !record.clientLeft.load(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return record.clientLeft.load();
}

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class UrlDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images_.server().Get("/avatars/bob_normal.png", [this](const httplib::Request& request,
                                                           httplib::Response& response) {
      sawAuthorization_ = request.has_header("Authorization");
      response.set_content(std::string("\x89PNG\r\n\x1a\n\0image", 14), "image/png");
    });
    images_.start("127.0.0.2");
    redirects_.server().Get("/img/bob",
                            [this](const httplib::Request&, httplib::Response& response) {
                              response.set_redirect(images_.url("/avatars/bob_normal.png"));
                            });
    redirects_.start();
    folder_ = fs::temp_directory_path() / ("quorbit-download-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  TestServer images_;
  TestServer redirects_;
  fs::path folder_;
  bool sawAuthorization_ = true;
  std::shared_ptr<http::Internet> internet_ = http::Internet::open(u"Quorbit");
};

TEST_F(UrlDownloadTest, FollowsRedirectsToAnotherHostAndWritesTheBytes) {
  const fs::path target = folder_ / "bob.png";
  ASSERT_EQ(http::downloadUrlToFile(internet_, redirects_.url16("/img/bob"), target.u16string(),
                                    kAnySize),
            S_OK);
  EXPECT_EQ(contentsOf(target), std::string("\x89PNG\r\n\x1a\n\0image", 14));
  EXPECT_FALSE(sawAuthorization_);
  EXPECT_FALSE(fs::exists(folder_ / "bob.png.part"));
}

TEST_F(UrlDownloadTest, AnErrorStatusWritesNothing) {
  const fs::path target = folder_ / "missing.png";
  EXPECT_EQ(http::downloadUrlToFile(internet_, images_.url16("/avatars/none.png"),
                                    target.u16string(), kAnySize),
            E_FAIL);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(folder_ / "missing.png.part"));
  EXPECT_EQ(http::downloadUrlToFile(internet_, u"not an address", target.u16string(), kAnySize),
            E_FAIL);
  EXPECT_EQ(http::downloadUrlToFile(nullptr, images_.url16("/avatars/bob_normal.png"),
                                    target.u16string(), kAnySize),
            E_INVALIDARG);
  EXPECT_EQ(http::downloadUrlToFile(internet_, images_.url16("/avatars/bob_normal.png"),
                                    target.u16string(), 0),
            E_INVALIDARG);
}

// A server named a picture that never ends (a PNG head, then zeros, no length): the download ran
// until the read deadline and kept what it had, gigabytes of it. It stops once the limit is passed.
TEST_F(UrlDownloadTest, APictureThatNeverEndsStopsAtTheLimitAndLeavesNoFile) {
  TestServer endless;
  auto record = std::make_shared<LargeBodyRecord>();
  testing_support::serveLargePicture(endless.server(), "/endless.png", std::nullopt,
                                     BodyLength::Unnamed, record);
  endless.start();
  const fs::path target = folder_ / "endless.png";
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(
      http::downloadUrlToFile(internet_, endless.url16("/endless.png"), target.u16string(), kLimit),
      E_FAIL);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(folder_ / "endless.png.part"));
  EXPECT_TRUE(clientLeaves(*record));
  // What the sockets' buffers hold besides the limit, no more.
  EXPECT_LT(record->sent.load(), 64u * 1024 * 1024);
}

TEST_F(UrlDownloadTest, TheLimitHoldsForBodiesWithAndWithoutALength) {
  TestServer server;
  struct Case {
    const char* path;
    std::uint64_t size;
    BodyLength length;
    HRESULT result;
  };
  const Case cases[] = {
      {"/exact-named.png", kLimit, BodyLength::Announced, S_OK},
      {"/exact-unnamed.png", kLimit, BodyLength::Unnamed, S_OK},
      {"/over-named.png", kLimit + 1, BodyLength::Announced, E_FAIL},
      {"/over-unnamed.png", kLimit + 1, BodyLength::Unnamed, E_FAIL},
  };
  std::vector<std::shared_ptr<LargeBodyRecord>> records;
  for (const Case& c : cases) {
    records.push_back(std::make_shared<LargeBodyRecord>());
    testing_support::serveLargePicture(server.server(), c.path, c.size, c.length, records.back());
  }
  server.start();
  // Goes before the server, so that no kept-alive connection holds up the server's stop.
  const std::shared_ptr<http::Internet> internet = http::Internet::open(u"Quorbit");
  for (const Case& c : cases) {
    const fs::path target = folder_ / "picture.png";
    EXPECT_EQ(http::downloadUrlToFile(internet, server.url16(c.path), target.u16string(), kLimit),
              c.result)
        << c.path;
    EXPECT_EQ(fs::exists(target), c.result == S_OK) << c.path;
    if (c.result == S_OK) {
      EXPECT_EQ(fs::file_size(target), c.size) << c.path;
    }
    EXPECT_FALSE(fs::exists(folder_ / "picture.png.part")) << c.path;
    fs::remove(target);
  }
}

// A length announced beyond the limit fails before the body is read.
TEST_F(UrlDownloadTest, AnAnnouncedLengthBeyondTheLimitFailsBeforeTheBody) {
  TestServer server;
  auto record = std::make_shared<LargeBodyRecord>();
  testing_support::serveLargePicture(server.server(), "/huge.png", 4ull * 1024 * 1024 * 1024,
                                     BodyLength::Announced, record);
  server.start();
  const fs::path target = folder_ / "huge.png";
  EXPECT_EQ(
      http::downloadUrlToFile(internet_, server.url16("/huge.png"), target.u16string(), kLimit),
      E_FAIL);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(folder_ / "huge.png.part"));
  EXPECT_TRUE(clientLeaves(*record));
  EXPECT_LT(record->sent.load(), 64u * 1024 * 1024);
}

}  // namespace
