// SPDX-License-Identifier: GPL-3.0-or-later
// Friends and followers pages loaded from the real local service, once answering as a server of
// the 2010 interface (cursored pages of 10) and once as a server that pages by number (100 a page).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Exe/net/UserPageLoad.h"
#include "Platform/base/Text.h"
#include "tests/Service/ServiceHarness.h"

namespace {

using quorbit::service::test::HttpClient;
using quorbit::service::test::ServiceProcess;

class ServiceAt : public ServiceClientHooks {
 public:
  explicit ServiceAt(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }

 private:
  std::u16string base_;
};

class UserPages : public ::testing::Test {
 protected:
  explicit UserPages(std::vector<std::string> arguments) : service_(std::move(arguments)) {}

  void SetUp() override {
    ASSERT_TRUE(service_.running());
    cache_ = std::filesystem::temp_directory_path() / ("quorbit-pages-" + std::to_string(getpid()));
    setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    client_.setHooks(&hooks_);
    ASSERT_EQ(client_.createCacheDirectory(), S_OK);
    ASSERT_EQ(client_.setCredentials(u"demo", text::fromUtf8(service_.password())), S_OK);
  }
  void TearDown() override {
    client_.destroy();
    std::filesystem::remove_all(cache_);
  }

  // Every page of demo's followers, first to last, as their sizes.
  std::vector<std::size_t> followerPages() {
    std::vector<std::size_t> sizes;
    UserPage page;
    for (int guard = 0; guard < 10; ++guard) {
      if (FAILED(loadUserPage(client_, list_, u"demo", false, page))) return {};
      sizes.push_back(list_.count());
      if (!list_.hasNextPage()) break;
      page = list_.nextPage();
    }
    return sizes;
  }

  void fault(const std::string& path, const std::string& kind) {
    HttpClient http;
    quorbit::service::test::HttpRequest request;
    request.method = "POST";
    request.url = service_.url("_control/fault?path=" + path + "&kind=" + kind);
    http.send(request);
  }

  ServiceProcess service_;
  ServiceAt hooks_{text::fromUtf8(service_.url(""))};
  ServiceClient client_;
  UserList list_;
  std::filesystem::path cache_;
};

class CursoredPages : public UserPages {
 protected:
  CursoredPages() : UserPages({}) {}
};

class NumberedPages : public UserPages {
 protected:
  NumberedPages() : UserPages({"--dialect", "gnusocial", "--readers", "120"}) {}
};

TEST_F(CursoredPages, EveryPageOnceThenNoMore) {
  EXPECT_EQ(followerPages(), (std::vector<std::size_t>{10, 10, 5}));
}

// A later page that fails to load leaves the page shown as it was.
TEST_F(CursoredPages, FailedPageKeepsTheShownOne) {
  ASSERT_EQ(loadUserPage(client_, list_, u"demo", false, {}), S_OK);
  const auto first = list_.userAt(0)->screenName();
  fault("/statuses/followers.xml", "status:503");
  EXPECT_EQ(loadUserPage(client_, list_, u"demo", false, list_.nextPage()), E_UNEXPECTED);
  EXPECT_EQ(list_.count(), 10u);
  EXPECT_EQ(list_.userAt(0)->screenName(), first);
  EXPECT_TRUE(list_.hasNextPage());
}

TEST_F(NumberedPages, FullPagesLeadToTheNextUntilAShortOne) {
  EXPECT_EQ(followerPages(), (std::vector<std::size_t>{100, 20}));
  // The friends list of 12 is one short page.
  ASSERT_EQ(loadUserPage(client_, list_, u"demo", true, {}), S_OK);
  EXPECT_EQ(list_.count(), 12u);
  EXPECT_FALSE(list_.hasNextPage());
}

}  // namespace
