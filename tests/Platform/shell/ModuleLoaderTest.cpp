// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/shell/ModuleLoader.h"

namespace {

constexpr char kLookup[] = "QuorbitUtilsEntry";

TEST(ModuleLoader, LoadsFromTheProgramFolderOnly) {
  ASSERT_EQ(shell::programFolder(),
            std::filesystem::path(QUORBIT_BIN_DIR).lexically_normal().string());
  shell::ModuleHandle module = shell::loadModuleBesideProgram("libutils.so");
  ASSERT_NE(module, nullptr);
  // Loading the same name again gives back the same handle.
  EXPECT_EQ(shell::loadModuleBesideProgram("libutils.so"), module);

  // Names that would lead elsewhere are refused even where the file exists.
  const std::string elsewhere =
      "../" + std::filesystem::path(QUORBIT_BIN_DIR).filename().string() + "/libutils.so";
  EXPECT_EQ(shell::loadModuleBesideProgram(elsewhere), nullptr);
  EXPECT_EQ(shell::loadModuleBesideProgram(std::string(QUORBIT_BIN_DIR) + "/libutils.so"), nullptr);
  EXPECT_EQ(shell::loadModuleBesideProgram("libno-such-module.so"), nullptr);
  EXPECT_EQ(shell::loadModuleBesideProgram(""), nullptr);
}

TEST(ModuleLoader, EntriesByOrdinal) {
  shell::ModuleHandle module = shell::loadModuleBesideProgram("libutils.so");
  ASSERT_NE(module, nullptr);
  void* openLink = shell::moduleEntry(module, kLookup, 6);
  ASSERT_NE(openLink, nullptr);
  EXPECT_EQ(shell::folderOfModuleContaining(openLink), shell::programFolder());
  // An unknown ordinal, an unknown lookup name and a null module each give null, so callers have
  // one result to test for.
  EXPECT_EQ(shell::moduleEntry(module, kLookup, 9999), nullptr);
  EXPECT_EQ(shell::moduleEntry(module, "NoSuchLookup", 6), nullptr);
  EXPECT_EQ(shell::moduleEntry(nullptr, kLookup, 6), nullptr);
}

}  // namespace
