// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "Platform/protect/DataProtection.h"
#include "tests/Platform/registry/TempRegistry.h"
#include "tests/support/DesktopPeers.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/SecretServicePeer.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

QByteArray fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// A private bus on which the desktop's secret storage may run, and a registry of the test's own.
class SecretStorageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureApplication(); }
  void SetUp() override { ASSERT_TRUE(bus.running()); }

  PrivateBus bus;
  TempRegistry temp;
  PeerHost host;
};

TEST_F(SecretStorageTest, TheKeyLivesInTheSecretStorageAndNoKeyFileIsMade) {
  SecretServicePeer secrets(host);
  const auto clear = bytesOf("correct horse");
  std::vector<std::uint8_t> first, second, opened;
  ASSERT_EQ(protect::protect(clear, first), S_OK);
  ASSERT_EQ(protect::protect(clear, second), S_OK);
  EXPECT_FALSE(fs::exists(protect::keyFilePath()));

  const auto items = secrets.items();
  ASSERT_EQ(items.size(), 1u);  // one key, made once
  EXPECT_EQ(items[0].attributes.value("application"), "com.velmoor.Quorbit");
  EXPECT_EQ(items[0].attributes.value("store").toStdString(), protect::keyFilePath());
  EXPECT_EQ(items[0].value.size(), 32);
  ASSERT_EQ(protect::unprotect(first, opened), S_OK);
  EXPECT_TRUE(opened == clear);
  ASSERT_EQ(protect::unprotect(second, opened), S_OK);
}

TEST_F(SecretStorageTest, AKeyFileFromBeforeMovesThereAndItsBlobsStillOpen) {
  const auto clear = bytesOf("stored before");
  std::vector<std::uint8_t> old, opened;
  ASSERT_EQ(protect::protect(clear, old), S_OK);  // no secret storage yet: the key file
  const QByteArray fileKey = fileBytes(protect::keyFilePath());
  ASSERT_EQ(fileKey.size(), 32);

  auto secrets = std::make_unique<SecretServicePeer>(host);
  ASSERT_EQ(protect::unprotect(old, opened), S_OK);
  EXPECT_TRUE(opened == clear);
  ASSERT_EQ(secrets->items().size(), 1u);
  EXPECT_EQ(secrets->items()[0].value, fileKey);
  EXPECT_FALSE(fs::exists(protect::keyFilePath()));  // moved, not copied
  ASSERT_EQ(protect::unprotect(old, opened), S_OK);  // now with the stored key
  EXPECT_TRUE(opened == clear);

  // Without the storage the key is out of reach: a clear failure, nothing printed.
  secrets.reset();
  testing::internal::CaptureStderr();
  EXPECT_EQ(protect::unprotect(old, opened), E_FAIL);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
