// SPDX-License-Identifier: GPL-3.0-or-later
// The binding against a library that lacks ordinal 12: the other entries are served, the alert
// alone fails, and lookups happen only as often as the binding rules allow.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Exe/binding/UtilsBinding.h"
#include "Platform/shell/ModuleLoader.h"
#include "Shared/UtilsEntries.h"
#include "tests/Exe/binding/BindingCalls.h"
#include "tests/Exe/binding/FakeUtils.h"

namespace {

// The fake library the binding loaded beside this program.
template <typename Fn>
Fn fakeFunction(const char* name) {
  const std::string path = shell::programFolder() + "/libutils.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(library, nullptr) << "the binding has not loaded " << path;
  return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
}

TEST(BindingPartial, EveryOtherEntryGetsItsArgumentsAndGivesItsResult) {
  for (const auto& c : binding_test::allWrapperCalls()) {
    if (c.ordinal == kOrdinalPlayAlert) continue;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), FAKE_UTILS_RESULT_BASE + c.ordinal);
    const FakeCall last = fakeFunction<FakeLastCallFn>("FakeLastCall")();
    EXPECT_EQ(last.ordinal, c.ordinal);
    ASSERT_EQ(last.argumentCount, static_cast<std::int32_t>(c.arguments.size()));
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
      EXPECT_EQ(last.arguments[i], c.arguments[i]) << "argument " << i;
    }
  }
}

TEST(BindingPartial, FoundEntriesAreNotLookedUpAgain) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(UtilsBinding::OpenLink(u"http://x.test/", 0), FAKE_UTILS_RESULT_BASE + 6);
    EXPECT_EQ(UtilsBinding::DestroyStatus(u"u", u"p", u"1"), FAKE_UTILS_RESULT_BASE + 202);
  }
  auto lookups = fakeFunction<FakeLookupsFn>("FakeLookups");
  ASSERT_NE(lookups, nullptr);
  EXPECT_EQ(lookups(kOrdinalOpenLink), 1);
  EXPECT_EQ(lookups(kOrdinalDestroyStatus), 1);
  EXPECT_EQ(lookups(kOrdinalGeocodeLocation), 0);  // exported, never bound
}

// The missing alert is looked up at each call, so it binds as soon as the library serves it, and
// from then on it is not looked up again.
TEST(BindingPartial, MissingEntryFailsAloneAndIsLookedUpEachCall) {
  EXPECT_EQ(UtilsBinding::OpenLink(u"http://x.test/", 0), FAKE_UTILS_RESULT_BASE + 6);
  auto lookups = fakeFunction<FakeLookupsFn>("FakeLookups");
  auto serveAlert = fakeFunction<FakeServeAlertFn>("FakeServeAlert");
  ASSERT_TRUE(lookups && serveAlert);

  const std::int32_t before = lookups(kOrdinalPlayAlert);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(UtilsBinding::PlayAlert(), E_FAIL);
  EXPECT_EQ(lookups(kOrdinalPlayAlert), before + 3);

  serveAlert(1);
  EXPECT_EQ(UtilsBinding::PlayAlert(), FAKE_UTILS_RESULT_BASE + 12);
  serveAlert(0);
  EXPECT_EQ(UtilsBinding::PlayAlert(), FAKE_UTILS_RESULT_BASE + 12);
  EXPECT_EQ(lookups(kOrdinalPlayAlert), before + 4);
}

// Threads that bind at the same moment all get the entry; run under ThreadSanitizer this also
// shows that the slots are shared without a data race.
TEST(BindingPartial, ConcurrentFirstCalls) {
  constexpr int kThreads = 8;
  std::atomic<int> waiting{kThreads};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      --waiting;
      while (waiting.load() > 0) {
      }
      for (int i = 0; i < 50; ++i) {
        if (UtilsBinding::SetFavorite(u"u", u"p", u"1", 1) != FAKE_UTILS_RESULT_BASE + 201) ++wrong;
        if (UtilsBinding::ShowImage(nullptr, u"t", u"a") != FAKE_UTILS_RESULT_BASE + 13) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  auto lookups = fakeFunction<FakeLookupsFn>("FakeLookups");
  ASSERT_NE(lookups, nullptr);
  EXPECT_GE(lookups(kOrdinalSetFavorite), 1);
  EXPECT_LE(lookups(kOrdinalSetFavorite), kThreads);
}

}  // namespace
