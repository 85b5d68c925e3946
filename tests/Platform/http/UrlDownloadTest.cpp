#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/http/UrlDownload.h"
#include "tests/support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestServer;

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
  ASSERT_EQ(http::downloadUrlToFile(internet_, redirects_.url16("/img/bob"), target.u16string()),
            S_OK);
  EXPECT_EQ(contentsOf(target), std::string("\x89PNG\r\n\x1a\n\0image", 14));
  EXPECT_FALSE(sawAuthorization_);
  EXPECT_FALSE(fs::exists(folder_ / "bob.png.part"));
}

TEST_F(UrlDownloadTest, AnErrorStatusWritesNothing) {
  const fs::path target = folder_ / "missing.png";
  EXPECT_EQ(
      http::downloadUrlToFile(internet_, images_.url16("/avatars/none.png"), target.u16string()),
      E_FAIL);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(folder_ / "missing.png.part"));
  EXPECT_EQ(http::downloadUrlToFile(internet_, u"not an address", target.u16string()), E_FAIL);
  EXPECT_EQ(http::downloadUrlToFile(nullptr, images_.url16("/avatars/bob_normal.png"),
                                    target.u16string()),
            E_INVALIDARG);
}

}  // namespace
