// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Shared/service/ServiceAddress.h"
#include "Shared/service/ServiceEndpoints.h"
#include "tests/Platform/registry/TempRegistry.h"

namespace {

TEST(ServiceAddressTest, EveryServiceMovesUnderTheBase) {
  TempRegistry registry;
  // The base has no closing slash. The endpoints that serve as prefixes load with one added, while
  // photoWeb and serviceWeb carry none.
  ASSERT_EQ(StoreServiceAddress(u"http://example.test:9000"), S_OK);
  const ServiceEndpoints e = ServiceEndpoints::load();
  EXPECT_EQ(e.readApi, u"http://example.test:9000/");
  EXPECT_EQ(e.service, u"http://example.test:9000/");
  EXPECT_EQ(e.versionedApi, u"http://example.test:9000/");
  EXPECT_EQ(e.photo, u"http://example.test:9000/photo/");
  EXPECT_EQ(e.photoWeb, u"http://example.test:9000/photo");
  EXPECT_EQ(e.maps, u"http://example.test:9000/mapsvc/");
  EXPECT_EQ(e.shortener, u"http://example.test:9000/short/");
  EXPECT_EQ(e.profileImage, u"http://example.test:9000/img/");
  EXPECT_EQ(e.webProxy, u"http://example.test:9000/proxy/");
  EXPECT_EQ(e.serviceWeb, u"http://example.test:9000");
  EXPECT_EQ(e.menuLink, u"http://example.test:9000/s/quorbit");
  // The keys are no addresses and stay as they were.
  EXPECT_EQ(e.mapsKey, ServiceEndpoints::defaults().mapsKey);
}

TEST(ServiceAddressTest, AMalformedBaseStoresNothing) {
  TempRegistry registry;
  // An empty text, an ftp scheme, a space inside the host, and a name without any scheme.
  for (const char16_t* base : {u"", u"ftp://example.test/", u"http://exa mple.test/", u"example"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(base)));
    EXPECT_EQ(StoreServiceAddress(base), E_INVALIDARG);
    EXPECT_EQ(ServiceEndpoints::load().readApi, ServiceEndpoints::defaults().readApi);
    EXPECT_EQ(ServiceEndpoints::load().photo, ServiceEndpoints::defaults().photo);
  }
}

// A base whose own address fits but whose longer places do not once left the first places moved and
// the rest at their old values.
TEST(ServiceAddressTest, ABaseTooLongForOnePlaceStoresNothing) {
  TempRegistry registry;
  // 9 + 1010 + 1 = 1020 characters, which is accepted as an address of its own. With "s/quorbit"
  // behind it the menu link would need 1029.
  const std::u16string base = u"http://h/" + std::u16string(1010, u'a') + u"/";
  ASSERT_EQ(setEndpoint(u"read-api", base), S_OK) << "the base alone is a valid address";
  // Takes the trial write back. Otherwise read-api would still hold the long base and could not
  // match the default below.
  ASSERT_EQ(setEndpoint(u"read-api", u""), S_OK);
  EXPECT_EQ(StoreServiceAddress(base), E_INVALIDARG);
  const ServiceEndpoints stored = ServiceEndpoints::load(), defaults = ServiceEndpoints::defaults();
  EXPECT_EQ(stored.readApi, defaults.readApi);
  EXPECT_EQ(stored.service, defaults.service);
  EXPECT_EQ(stored.menuLink, defaults.menuLink);
}

}  // namespace
