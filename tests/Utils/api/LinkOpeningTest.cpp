// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/shell/LinkOpener.h"
#include "Utils/api/LinkOpening.h"
#include "tests/Utils/api/EndpointScope.h"

namespace {

std::string text8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class OpenLink : public ::testing::Test {
 protected:
  OpenLink() : scope_({{u"web-proxy", u"http://proxy.test/m/"}}) {
    shell::setLinkCapture([this](std::u16string_view address) {
      opened_.emplace_back(address);
      return result_;
    });
  }
  // The hook holds a pointer to this fixture, so it must go before the members do.
  ~OpenLink() override { shell::setLinkCapture({}); }

  api_test::EndpointScope scope_;
  std::vector<std::u16string> opened_;
  HRESULT result_ = S_OK;
};

TEST_F(OpenLink, WithoutProxyTheLinkIsOpenedAsGiven) {
  const char16_t* link = u"http://example.test/a b?x=1&y=\u00e9#f";
  EXPECT_EQ(api::OpenLink(link, 0), S_OK);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], link);
}

// The link's own query stays inside the proxy's q value instead of adding proxy parameters.
TEST_F(OpenLink, ThroughProxyTheLinkIsOneQueryValue) {
  EXPECT_EQ(api::OpenLink(u"http://example.test/p?a=1&b=2", 1), S_OK);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0],
            u"http://proxy.test/m/s.aspx?q=http%3A%2F%2Fexample.test%2Fp%3Fa%3D1%26b%3D2");
}

// Any text went to the desktop's opener: a "file:" link showed a local file, and a text that
// starts with "-" reads as one of the opener's options. Only web pages and mail are opened now.
TEST_F(OpenLink, OnlyWebAndMailLinksReachTheDesktop) {
  struct Case {
    const char16_t* link;
    bool opened;
  };
  const Case cases[] = {
      {u"http://example.test/", true},        {u"https://example.test/a?b=c", true},
      {u"mailto:someone@example.test", true}, {u"HTTP://EXAMPLE.TEST/", true},
      {u"HttpS://example.test/", true},       {u"MailTo:someone@example.test", true},
      {u"file:///etc/passwd", false},         {u"FILE:///etc/passwd", false},
      {u"javascript:alert(1)", false},        {u"data:text/html,<b>x</b>", false},
      {u"ftp://example.test/", false},        {u"smb://host/share", false},
      {u"-http://example.test/", false},      {u"--help", false},
      {u" http://example.test/", false},      {u"http", false},
      {u"example.test/page", false},          {u"/etc/passwd", false},
      {u"httpx://example.test/", false},
  };
  for (const Case& c : cases) {
    opened_.clear();
    const std::u16string link(c.link);
    EXPECT_EQ(api::OpenLink(c.link, 0), c.opened ? S_OK : E_FAIL) << text8(link);
    EXPECT_EQ(opened_.size(), c.opened ? 1u : 0u) << text8(link);
    EXPECT_EQ(api::IsOpenableLink(link), c.opened) << text8(link);
  }
  // Through the proxy as well: the link is judged, not the proxy's address.
  opened_.clear();
  EXPECT_EQ(api::OpenLink(u"file:///etc/passwd", 1), E_FAIL);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(OpenLink, Failures) {
  EXPECT_EQ(api::OpenLink(nullptr, 1), E_INVALIDARG);
  EXPECT_TRUE(opened_.empty());
  // The opener's own code is not passed on: its E_ACCESSDENIED reaches the caller as E_FAIL.
  result_ = E_ACCESSDENIED;
  EXPECT_EQ(api::OpenLink(u"http://example.test/", 0), E_FAIL);
  EXPECT_EQ(api::OpenLink(u"", 0), E_FAIL);
}

}  // namespace
