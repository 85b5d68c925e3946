// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/SettingsKey.h"
#include "tests/Platform/registry/TempRegistry.h"

// The framework builds a new fixture for each test, and with it a new TempRegistry; the test of
// the defaults needs a store without settings.
class EndpointsTest : public ::testing::Test {
 protected:
  TempRegistry temp;
};

TEST_F(EndpointsTest, DefaultsPointAtTheLocalService) {
  const ServiceEndpoints e = ServiceEndpoints::load();
  EXPECT_EQ(e.readApi, u"http://127.0.0.1:8180/");
  EXPECT_EQ(e.service, u"http://127.0.0.1:8180/");
  EXPECT_EQ(e.versionedApi, u"http://127.0.0.1:8180/");
  EXPECT_EQ(e.photo, u"http://127.0.0.1:8180/photo/");
  EXPECT_EQ(e.photoWeb, u"http://127.0.0.1:8180/photo");
  EXPECT_EQ(e.photoServiceDomain(), u"127.0.0.1:8180/photo");
  EXPECT_EQ(e.maps, u"http://127.0.0.1:8180/mapsvc/");
  // For the two keys just the length is compared.
  EXPECT_EQ(e.mapsKey.size(), 86u);
  EXPECT_EQ(e.shortener, u"http://127.0.0.1:8180/short/");
  EXPECT_EQ(e.shortenerLogin, u"quorbit");
  EXPECT_EQ(e.shortenerKey.size(), 34u);
  EXPECT_EQ(e.profileImage, u"http://127.0.0.1:8180/img/");
  EXPECT_EQ(e.webProxy, u"http://127.0.0.1:8180/proxy/");
  EXPECT_EQ(e.serviceWeb, u"http://127.0.0.1:8180");
  EXPECT_EQ(e.updateSite, u"http://127.0.0.1:8180/");
  EXPECT_EQ(e.menuLink, u"http://127.0.0.1:8180/s/quorbit");
}

TEST_F(EndpointsTest, SetEndpointStoresValuesOfTheRightFormOnly) {
  ASSERT_EQ(setEndpoint(u"service", u"https://example.test:8443/api/"), S_OK);
  ASSERT_EQ(setEndpoint(u"maps-key", u"abc-DEF_123"), S_OK);
  EXPECT_EQ(ServiceEndpoints::load().service, u"https://example.test:8443/api/");
  EXPECT_EQ(endpoint(u"maps-key"), u"abc-DEF_123");
  EXPECT_EQ(ServiceEndpoints::load().readApi, u"http://127.0.0.1:8180/");  // others untouched

  // The rows break one rule each, such as a wrong scheme, no closing slash, no host, or a blank.
  // An '&' in a key would start another parameter once the key stands in a query.
  const std::pair<std::u16string_view, std::u16string_view> refused[] = {
      {u"service", u"ftp://example.test/"},
      {u"service", u"http://example.test"},  // paths are appended: it must end in "/"
      {u"service", u"http:///"},
      {u"web-proxy", u"http://exa mple.test/"},
      {u"maps-key", u"key&evil=1"},
      {u"shortener-login", u"a b"},
      {u"no-such-setting", u"http://example.test/"},
  };
  for (const auto& [name, value] : refused) {
    EXPECT_EQ(setEndpoint(name, value), E_INVALIDARG) << std::string(value.begin(), value.end());
  }
  // The refused values for this name must leave the stored one as it was.
  EXPECT_EQ(ServiceEndpoints::load().service, u"https://example.test:8443/api/");

  // A value edited by hand into a wrong form reads as the default; an empty one resets.
  RegistryKey key;
  // Writing through the key bypasses the check in setEndpoint(), so the malformed value really
  // gets into the store.
  ASSERT_EQ(key.create(registry::Root::CurrentUser, kSettingsKey), S_OK);
  ASSERT_EQ(key.writeString(u"ShortenerKey", u"has spaces in it"), S_OK);
  EXPECT_EQ(ServiceEndpoints::load().shortenerKey, kDefaultShortenerKey);
  // Empty is accepted although it doesn't end in "/", because it means a reset.
  ASSERT_EQ(setEndpoint(u"service", u""), S_OK);
  EXPECT_EQ(ServiceEndpoints::load().service, u"http://127.0.0.1:8180/");
}

// Requests take their addresses from the set in force, which is read once, not for each request,
// and again when a sign-in refreshes it or a setting is stored.
TEST_F(EndpointsTest, TheAddressesInForceAreReadAgainOnlyWhenRefreshedOrStored) {
  const auto first = refreshEndpoints();
  EXPECT_EQ(currentEndpoints(), first);
  EXPECT_EQ(first->service, u"http://127.0.0.1:8180/");

  // Written behind the set's back: the set in force stays until the next refresh.
  RegistryKey key;
  ASSERT_EQ(key.create(registry::Root::CurrentUser, kSettingsKey), S_OK);
  ASSERT_EQ(key.writeString(u"ServiceAddress", u"http://by-hand.test/"), S_OK);
  EXPECT_EQ(currentEndpoints(), first);
  EXPECT_EQ(refreshEndpoints()->service, u"http://by-hand.test/");
  EXPECT_EQ(first->service, u"http://127.0.0.1:8180/") << "a set handed out never changes";

  // Storing puts the new value in force at once.
  ASSERT_EQ(setEndpoint(u"maps", u"http://maps.test/"), S_OK);
  EXPECT_EQ(currentEndpoints()->maps, u"http://maps.test/");
  ASSERT_EQ(setServiceBase(u"http://one.test/"), S_OK);
  EXPECT_EQ(currentEndpoints()->readApi, u"http://one.test/");
  EXPECT_EQ(currentEndpoints()->photo, u"http://one.test/photo/");
  // A refused value stores nothing and leaves the set in force as it was.
  const auto kept = currentEndpoints();
  EXPECT_EQ(setServiceBase(u"ftp://two.test/"), E_INVALIDARG);
  EXPECT_EQ(setEndpoint(u"maps", u"not an address"), E_INVALIDARG);
  EXPECT_EQ(currentEndpoints(), kept);
  ASSERT_EQ(setEndpoint(u"maps", u""), S_OK);  // the default again
  EXPECT_EQ(currentEndpoints()->maps, u"http://127.0.0.1:8180/mapsvc/");
  refreshEndpoints();
}
