// SPDX-License-Identifier: GPL-3.0-or-later
// The mark that keeps a process's memory out of core dumps and other processes. It changes the
// test process itself, so it has a program of its own.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include "Platform/shell/PrivateMemory.h"

namespace {

TEST(PrivateMemory, TheProcessIsMarkedNotDumpable) {
  ASSERT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1) << "a process starts dumpable";
  EXPECT_FALSE(shell::memoryIsPrivate());
  ASSERT_EQ(shell::keepMemoryPrivate(), S_OK);
  EXPECT_TRUE(shell::memoryIsPrivate());
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
  // Asking again changes nothing.
  EXPECT_EQ(shell::keepMemoryPrivate(), S_OK);
  EXPECT_TRUE(shell::memoryIsPrivate());
}

}  // namespace
