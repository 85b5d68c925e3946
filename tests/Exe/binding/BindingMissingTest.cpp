// SPDX-License-Identifier: GPL-3.0-or-later
// The binding in a program whose folder holds no library at first: every wrapper fails and the
// load is tried again at each call; a library whose resource bundle is missing serves nothing
// either, until the bundle is in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "Exe/binding/UtilsBinding.h"
#include "Platform/shell/ModuleLoader.h"
#include "tests/Exe/binding/BindingCalls.h"

namespace {

namespace fs = std::filesystem;

class BindingMissing : public ::testing::Test {
 protected:
  BindingMissing() : folder_(shell::programFolder()) { removeCopies(); }
  ~BindingMissing() override { removeCopies(); }

  void removeCopies() {
    std::error_code ignored;
    fs::remove(folder_ / "libutils.so", ignored);
    fs::remove(folder_ / "QuorbitRes.rcc", ignored);
  }

  void copyFromBin(const char* name) {
    fs::copy_file(fs::path(QUORBIT_BIN_DIR) / name, folder_ / name,
                  fs::copy_options::overwrite_existing);
  }

  static void expectEveryWrapperFails() {
    for (const auto& c : binding_test::allWrapperCalls()) EXPECT_EQ(c.call(), E_FAIL) << c.name;
  }

  const fs::path folder_;
};

TEST_F(BindingMissing, RetriedUntilTheLibraryAndItsBundleArePresent) {
  ASSERT_FALSE(fs::exists(folder_ / "libutils.so"));
  expectEveryWrapperFails();
  expectEveryWrapperFails();

  // The library loads, but without its bundle its attach fails and it serves no entry.
  copyFromBin("libutils.so");
  expectEveryWrapperFails();
  EXPECT_EQ(UtilsBinding::DestroyStatus(nullptr, u"p", u"1"), E_FAIL);
  EXPECT_EQ(UtilsBinding::OpenLink(nullptr, 0), E_FAIL);

  // With the bundle in place the next call binds the entries: the real ones reject the missing
  // argument.
  copyFromBin("QuorbitRes.rcc");
  EXPECT_EQ(UtilsBinding::DestroyStatus(nullptr, u"p", u"1"), E_INVALIDARG);
  EXPECT_EQ(UtilsBinding::OpenLink(nullptr, 0), E_INVALIDARG);
}

}  // namespace
