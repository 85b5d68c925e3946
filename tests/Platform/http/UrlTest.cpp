// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Platform/http/Url.h"

namespace {

struct SplitCase {
  std::u16string_view address;
  std::u16string_view host;
  int port;
  std::u16string_view path;
};

TEST(SplitUrl, TakesHostPortAndPathWithQuery) {
  const SplitCase cases[] = {
      {u"http://127.0.0.1:8180/statuses/friends_timeline.xml?count=20", u"127.0.0.1", 8180,
       u"/statuses/friends_timeline.xml?count=20"},
      {u"http://example.org", u"example.org", 80, u"/"},
      {u"https://example.org/a/../b?x=1#part", u"example.org", 443, u"/a/../b?x=1"},
      {u"http://user:pw@example.org:81/p", u"example.org", 81, u"/p"},
      {u"http://[::1]:9000/v6", u"[::1]", 9000, u"/v6"},
  };
  for (const auto& c : cases) {
    auto url = http::splitUrl(c.address);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->path, c.path);
  }
}

TEST(SplitUrl, RefusesWhatIsNoHttpAddress) {
  for (std::u16string_view address :
       {u"", u"statuses/mentions.xml", u"ftp://example.org/file", u"file:///etc/passwd", u"http://",
        u"http://exa mple.org/", u"http://example.org:99999/"}) {
    EXPECT_FALSE(http::splitUrl(address).has_value());
  }
}

}  // namespace
