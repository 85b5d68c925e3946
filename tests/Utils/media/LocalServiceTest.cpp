// SPDX-License-Identifier: GPL-3.0-or-later
// The media entries against the local service, which speaks the photo and maps services' forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Shared/service/ServiceEndpoints.h"
#include "TempFolder.h"
#include "Utils/media/MediaEntries.h"
#include "Utils/media/PhotoUpload.h"
#include "tests/Service/ServiceHarness.h"

namespace {

// A made-up demo password, handed to the service through its environment, never printed.
const std::u16string kPassword = u"local-service-test-pw";

class LocalServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_.running()) << "quorbit-service did not start";
    registry::useStoreAt((folder_ / "registry.db").string());
    ASSERT_EQ(setEndpoint(u"photo", base() + u"photo/"), S_OK);
    ASSERT_EQ(setEndpoint(u"maps", base() + u"mapsvc/"), S_OK);
  }
  void TearDown() override { registry::useDefaultStore(); }

  HRESULT upload(const char16_t* password, char16_t* result) {
    std::ofstream(folder_ / "p.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    media::PhotoUpload job(result);
    EXPECT_EQ(job.setCredentials(u"alice", password), S_OK);
    return job.uploadFile(TempFolder::utf16((folder_ / "p.png").string()));
  }

  std::u16string base() const { return text::fromUtf8(service_.url("")); }

  TempFolder folder_;
  quorbit::service::test::ServiceProcess service_{{}, text::toUtf8(kPassword)};
};

TEST_F(LocalServiceTest, UploadGivesThePhotoAddress) {
  char16_t result[media::kUploadResultChars];
  ASSERT_EQ(upload(kPassword.c_str(), result), S_OK);
  const std::u16string address(result);
  const std::u16string prefix = base() + u"photo/";
  EXPECT_EQ(address.substr(0, prefix.size()), prefix);
  EXPECT_GT(address.size(), prefix.size() + 1);
  EXPECT_EQ(address.back(), u' ');

  EXPECT_EQ(upload(u"not-the-password", result), E_FAIL);
  EXPECT_EQ(std::u16string(result), u"");
}

TEST_F(LocalServiceTest, GeocodingBothWays) {
  char16_t out[100];
  ASSERT_EQ(GeocodeLocation(u"Berlin", out, 100), S_OK);
  EXPECT_EQ(std::u16string(out), u"52.520008,13.404954");
  ASSERT_EQ(GeocodeLocation(out, out, 100), S_OK);
  EXPECT_EQ(std::u16string(out), u"Alexanderplatz, 10178 Berlin, Germany");
  EXPECT_EQ(GeocodeLocation(u"Atlantis", out, 100), E_FAIL);
}

}  // namespace
