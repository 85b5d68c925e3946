// SPDX-License-Identifier: GPL-3.0-or-later
// The media entries against the local service, which speaks the photo and maps services' forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/ServerUploads.h"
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
    // The length of 16 is given explicitly because the text contains zero bytes; without it the
    // string would end after the 8-byte PNG signature. The temporary stream closes at the end of
    // the statement, so the file is complete before the upload reads it.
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
  // One character more than the prefix would be just the trailing blank, so this demands a real
  // photo name in between.
  EXPECT_GT(address.size(), prefix.size() + 1);
  EXPECT_EQ(address.back(), u' ');

  EXPECT_EQ(upload(u"not-the-password", result), E_FAIL);
  // The buffer still held the first address, so a failed upload must clear it.
  EXPECT_EQ(std::u16string(result), u"");
}

TEST_F(LocalServiceTest, GeocodingBothWays) {
  char16_t out[100];
  ASSERT_EQ(GeocodeLocation(u"Berlin", out, 100), S_OK);
  EXPECT_EQ(std::u16string(out), u"52.520008,13.404954");
  // The same buffer is input and output here, so the place must be read before the answer is
  // written.
  ASSERT_EQ(GeocodeLocation(out, out, 100), S_OK);
  EXPECT_EQ(std::u16string(out), u"Alexanderplatz, 10178 Berlin, Germany");
  EXPECT_EQ(GeocodeLocation(u"Atlantis", out, 100), E_FAIL);
}

}  // namespace

namespace {

// A photo attached where the server takes uploads itself goes through statusnet/media/upload with
// the account's Basic credentials; elsewhere it goes to the separate photo service.
TEST(ServerUploadTest, APhotoGoesToTheServerItselfWhereItTakesUploads) {
  TempFolder folder;
  registry::useStoreAt((folder / "registry.db").string());
  quorbit::service::test::ServiceProcess gnusocial({"--dialect", "gnusocial"},
                                                   text::toUtf8(kPassword));
  ASSERT_TRUE(gnusocial.running());
  const std::u16string base = text::fromUtf8(gnusocial.url(""));
  ASSERT_EQ(setEndpoint(u"read-api", base), S_OK);
  // The photo service points nowhere: an upload that went there would fail.
  ASSERT_EQ(setEndpoint(u"photo", u"http://127.0.0.1:9/photo/"), S_OK);
  std::ofstream(folder / "p.png", std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  const std::u16string picture = TempFolder::utf16((folder / "p.png").string());
  const auto upload = [&](const char16_t* password, char16_t* result) {
    media::PhotoUpload job(result);
    EXPECT_EQ(job.setCredentials(u"alice", password), S_OK);
    return job.uploadFile(picture);
  };

  char16_t result[media::kUploadResultChars];
  EXPECT_EQ(upload(kPassword.c_str(), result), E_FAIL) << "not known to take uploads yet";
  ASSERT_EQ(StoreServerUploads(u"alice", true), S_OK);
  ASSERT_EQ(upload(kPassword.c_str(), result), S_OK);
  const std::u16string address(result);
  const std::u16string prefix = base + u"photo/";
  ASSERT_EQ(address.substr(0, prefix.size()), prefix);
  // The link leads to the picture the server keeps.
  const std::string id =
      text::toUtf8(address.substr(prefix.size(), address.size() - prefix.size() - 1));
  const auto stored =
      quorbit::service::test::HttpClient().get(gnusocial.url("photo/show/full/" + id));
  EXPECT_EQ(stored.status, 200);
  EXPECT_EQ(stored.body.substr(0, 4), "\x89PNG");
  EXPECT_EQ(upload(u"not-the-password", result), E_FAIL);
  registry::useDefaultStore();
}

}  // namespace
