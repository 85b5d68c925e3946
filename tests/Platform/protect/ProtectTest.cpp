// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Platform/protect/DataProtection.h"
#include "tests/Platform/registry/TempRegistry.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

class ProtectTest : public ::testing::Test {
 protected:
  void TearDown() override { protect::useKeyFile(""); }
  std::string keyPath() const { return temp.folder() + "/protect.key"; }
  TempRegistry temp;
};

TEST_F(ProtectTest, SealsWithAPrivateKeyBesideTheRegistry) {
  const auto clear = bytesOf("correct horse");
  std::vector<std::uint8_t> first, second, opened;
  ASSERT_EQ(protect::protect(clear, first), S_OK);
  ASSERT_EQ(protect::protect(clear, second), S_OK);
  EXPECT_NE(first, second);  // a fresh nonce each time
  // A search that ends at first.end() means the clear bytes appear nowhere in the blob.
  EXPECT_EQ(std::search(first.begin(), first.end(), clear.begin(), clear.end()), first.end());
  ASSERT_EQ(protect::unprotect(first, opened), S_OK);
  EXPECT_TRUE(opened == clear);

  EXPECT_EQ(protect::keyFilePath(), keyPath());
  struct stat st {};
  ASSERT_EQ(::stat(keyPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  std::vector<std::uint8_t> empty;
  ASSERT_EQ(protect::protect({}, empty), S_OK);
  // opened still holds the earlier text here, so finding it empty afterwards shows that the call
  // replaced it.
  EXPECT_EQ(protect::unprotect(empty, opened), S_OK);
  EXPECT_TRUE(opened.empty());
}

TEST_F(ProtectTest, BlobsThatDoNotOpenFail) {
  std::vector<std::uint8_t> blob;
  ASSERT_EQ(protect::protect(bytesOf("secret"), blob), S_OK);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> blob;
  };
  std::vector<Case> cases;
  auto flipped = blob;
  flipped.back() ^= 1;
  cases.push_back({"altered", flipped});
  cases.push_back({"cut short", {blob.begin(), blob.end() - 1}});
  cases.push_back({"header only", {blob.begin(), blob.begin() + 28}});
  auto wrongTag = blob;
  wrongTag[0] = 'X';
  cases.push_back({"not a sealed blob", wrongTag});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-empty so that the check below proves a failed call clears its output.
    std::vector<std::uint8_t> opened = bytesOf("left over");
    EXPECT_EQ(protect::unprotect(c.blob, opened), E_FAIL);
    EXPECT_TRUE(opened.empty());
  }

  // Another user's key: the same blob under a different key file.
  protect::useKeyFile(temp.folder() + "/other.key");
  std::vector<std::uint8_t> unused;
  // Sealing something first puts a key in other.key. Without it the failure below could come from
  // a missing key, which also gives E_FAIL.
  ASSERT_EQ(protect::protect(bytesOf("x"), unused), S_OK);
  std::vector<std::uint8_t> opened;
  EXPECT_EQ(protect::unprotect(blob, opened), E_FAIL);
}

TEST_F(ProtectTest, AnUnsafeKeyFileIsRefusedNotReplaced) {
  std::vector<std::uint8_t> blob, opened;
  ASSERT_EQ(protect::protect(bytesOf("secret"), blob), S_OK);

  ASSERT_EQ(::chmod(keyPath().c_str(), 0644), 0);
  EXPECT_EQ(protect::unprotect(blob, opened), E_ACCESSDENIED);
  EXPECT_EQ(protect::protect(bytesOf("secret"), opened), E_ACCESSDENIED);
  ASSERT_EQ(::chmod(keyPath().c_str(), 0600), 0);
  // The old blob opens once the mode is restored, so the refusals left the key as it was.
  EXPECT_EQ(protect::unprotect(blob, opened), S_OK);

  const std::string shortKey = temp.folder() + "/short.key";
  std::ofstream(shortKey) << "too short";
  ::chmod(shortKey.c_str(), 0600);
  protect::useKeyFile(shortKey);
  EXPECT_EQ(protect::protect(bytesOf("secret"), opened), E_FAIL);
  // The text is 9 bytes, so an unchanged size shows that no 32-byte key was written over it.
  EXPECT_EQ(std::filesystem::file_size(shortKey), 9u);

  const std::string link = temp.folder() + "/link.key";
  // The target is the key that has just opened the blob, so only the link itself can cause the
  // refusal.
  std::filesystem::create_symlink(keyPath(), link);
  protect::useKeyFile(link);
  EXPECT_EQ(protect::unprotect(blob, opened), E_ACCESSDENIED);

  // Opening never makes a key: with none there is nothing a blob could have been sealed with.
  const std::string missing = temp.folder() + "/missing.key";
  protect::useKeyFile(missing);
  EXPECT_EQ(protect::unprotect(blob, opened), E_FAIL);
  EXPECT_FALSE(std::filesystem::exists(missing));
}
