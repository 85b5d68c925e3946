/*
 * Checks which address reaches the shell when a link is opened directly or through the web proxy,
 * and which result the caller gets. A capture hook stores each address and returns result_, so a
 * test can also play an opener that refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/shell/LinkOpener.h"
#include "Utils/api/LinkOpening.h"
#include "tests/Utils/api/EndpointScope.h"

namespace {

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

TEST_F(OpenLink, Failures) {
  EXPECT_EQ(api::OpenLink(nullptr, 1), E_INVALIDARG);
  EXPECT_TRUE(opened_.empty());
  // The opener's own code is not passed on: its E_ACCESSDENIED reaches the caller as E_FAIL.
  result_ = E_ACCESSDENIED;
  EXPECT_EQ(api::OpenLink(u"http://example.test/", 0), E_FAIL);
  EXPECT_EQ(api::OpenLink(u"", 0), E_FAIL);
}

}  // namespace
