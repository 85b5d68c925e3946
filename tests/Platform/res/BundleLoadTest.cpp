// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/res/Bundle.h"
#include "Platform/res/BundleCheck.h"
#include "Platform/res/Resources.h"

namespace {

const std::string kBundle = std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t be32(const std::string& bytes, size_t at) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

class BundleLoad : public ::testing::Test {
 protected:
  void TearDown() override {
    res::unload();
    std::filesystem::remove(scratch_);
  }

  // Writes bytes to a scratch file and loads it.
  bool loadBytes(const std::string& bytes) {
    std::ofstream(scratch_, std::ios::binary | std::ios::trunc) << bytes;
    return res::load(scratch_.string());
  }

  std::filesystem::path scratch_ = std::filesystem::temp_directory_path() /
                                   ("quorbit-res-" + std::to_string(::getpid()) + ".rcc");
};

TEST_F(BundleLoad, GoodBundleGivesItsStrings) {
  ASSERT_TRUE(res::load(kBundle));
  EXPECT_TRUE(res::loaded());
  EXPECT_EQ(std::u16string(res::string(150)), u"Quorbit");
  EXPECT_FALSE(res::bytes("strings.txt").empty());
  EXPECT_TRUE(res::bytes("no/such/entry").empty());

  res::unload();
  EXPECT_FALSE(res::loaded());
  EXPECT_EQ(std::u16string(res::string(150)), u"");
}

// The lists draw image 900 for every author without a picture of their own, at the avatar size.
TEST_F(BundleLoad, DefaultImageIsASquarePng) {
  ASSERT_TRUE(res::load(kBundle));
  const std::string png(res::image(900));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  const std::uint32_t width = be32(png, 16);
  EXPECT_EQ(width, be32(png, 20));
  EXPECT_GE(width, 48u);
  EXPECT_EQ(png, std::string(res::bytes("images/900.png")));
  EXPECT_TRUE(res::image(901).empty());
}

TEST_F(BundleLoad, BesideProgramFindsTheBuiltBundle) {
  ASSERT_TRUE(res::loadBesideProgram());
  EXPECT_EQ(std::u16string(res::string(150)), u"Quorbit");
}

TEST_F(BundleLoad, MissingIdsAndNoBundleGiveEmptyText) {
  EXPECT_EQ(std::u16string(res::string(150)), u"");
  EXPECT_TRUE(res::bytes("strings.txt").empty());
  ASSERT_TRUE(res::load(kBundle));
  for (int id : {-1, 0, 149, 100000}) EXPECT_EQ(std::u16string(res::string(id)), u"") << id;
}

// Workers read strings and entries while the user-interface thread does too (checked under the
// thread sanitizer).
TEST_F(BundleLoad, ReadsFromManyThreadsAgree) {
  ASSERT_TRUE(res::load(kBundle));
  const std::u16string name = res::string(150);
  std::vector<std::thread> readers;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        for (int id = 140; id < 350; ++id) res::string(id);
        if (res::string(150) != name || res::image(900).empty()) ++mismatches;
      }
    });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(mismatches, 0);
}

TEST_F(BundleLoad, UnreadableFilesAreRefusedAndUnloadTheOldBundle) {
  ASSERT_TRUE(res::load(kBundle));
  EXPECT_FALSE(res::load("/nonexistent/QuorbitRes.rcc"));
  EXPECT_FALSE(res::loaded());
  EXPECT_EQ(std::u16string(res::string(150)), u"");

  EXPECT_FALSE(loadBytes(""));
  EXPECT_FALSE(res::load(std::filesystem::temp_directory_path().string()));
}

TEST_F(BundleLoad, RandomBytesAreRefused) {
  std::mt19937 random(7);
  for (size_t size : {3, 20, 24, 512, 65536}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    EXPECT_FALSE(loadBytes(bytes)) << size;
    // The same bytes behind a valid header still must not get through.
    if (size >= 24) {
      bytes.replace(0, 8, std::string("qres\0\0\0\3", 8));
      EXPECT_FALSE(loadBytes(bytes)) << size;
    }
  }
}

// Every prefix of the real bundle is refused: offsets then point past the end of the file.
TEST_F(BundleLoad, TruncatedBundlesAreRefused) {
  const std::string good = readFile(kBundle);
  ASSERT_GT(good.size(), 24u);
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(res::isWellFormedBundle(std::string_view(good).substr(0, size))) << size;
  }
  EXPECT_TRUE(res::isWellFormedBundle(good));
}

// Flipping a byte of the header, the names or the tree either still gives a readable bundle or is
// refused; never a crash (this runs under the address sanitizer too).
TEST(BundleBytes, DamagedStructureNeverCrashes) {
  const std::string good = readFile(kBundle);
  ASSERT_NE(res::readBundle(good), nullptr);
  std::vector<size_t> positions;
  for (size_t at = 0; at < 24; ++at) positions.push_back(at);
  // The resource compiler writes the entries' bytes first, then the names, then the tree.
  const size_t structure = std::min(be32(good, 8), be32(good, 16));
  ASSERT_LT(structure, good.size());
  for (size_t at = structure; at < good.size(); ++at) positions.push_back(at);
  for (size_t at : positions) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(bytes[at] ^ flip);
      if (const auto bundle = res::readBundle(bytes)) {
        for (const auto& [name, entry] : bundle->entries) EXPECT_LE(entry.size(), good.size());
      }
    }
  }
  // Then several bytes at once, with random values.
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> where(0, positions.size() - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = good;
    for (int n = 1 + round % 4; n > 0; --n) bytes[positions[where(random)]] = char(random());
    if (const auto bundle = res::readBundle(bytes)) {
      for (const auto& [name, entry] : bundle->entries) EXPECT_LE(entry.size(), good.size());
    }
  }
}

}  // namespace
