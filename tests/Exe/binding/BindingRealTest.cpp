// SPDX-License-Identifier: GPL-3.0-or-later
// The binding against the real libutils.so beside this program: every ordinal resolves, entries
// refuse missing arguments before any request or dialog, and the write entries reach the service
// with the caller's credentials, under the wait cursor, and report its answer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "Exe/binding/UtilsBinding.h"
#include "Platform/base/Text.h"
#include "Platform/shell/ModuleLoader.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/UtilsEntries.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/Settings.h"
#include "tests/Utils/api/RecordingServer.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;

// The library reads its service address from the user's settings store: a fresh one here.
class BindingReal : public ::testing::Test {
 protected:
  BindingReal() {
    std::string pattern = (fs::temp_directory_path() / "quorbit-binding-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    EXPECT_EQ(setEndpoint(u"service", server_.base()), S_OK);
  }
  ~BindingReal() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string folder_;
  api_test::RecordingServer server_;
};

TEST_F(BindingReal, WriteEntriesThroughTheLibrary) {
  EXPECT_EQ(UtilsBinding::SetFavorite(u"alice", u"pw-2", u"77", 1), S_OK);
  EXPECT_EQ(UtilsBinding::SetFriendship(u"alice", u"pw-2", u"bob", 0), S_OK);
  EXPECT_EQ(UtilsBinding::DestroyStatus(u"alice", u"pw-2", u"78"), S_OK);
  EXPECT_EQ(UtilsBinding::DestroyDirectMessage(u"alice", u"pw-2", u"79"), S_OK);
  server_.answer(401);
  EXPECT_EQ(UtilsBinding::SetFavorite(u"alice", u"pw-2", u"77", 0), E_ACCESSDENIED);
  EXPECT_EQ(UtilsBinding::DestroyStatus(nullptr, u"pw-2", u"78"), E_INVALIDARG);
  EXPECT_EQ(UtilsBinding::OpenLink(nullptr, 0), E_INVALIDARG);

  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 5u);
  const char* expected[][2] = {{"POST", "/favorites/create/77.xml"},
                               {"POST", "/friendships/destroy.xml?id=bob"},
                               {"DELETE", "/statuses/destroy/78.xml"},
                               {"DELETE", "/direct_messages/destroy/79.xml"},
                               {"POST", "/favorites/destroy/77.xml"}};
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].method, expected[i][0]);
    EXPECT_EQ(requests[i].target, expected[i][1]);
    EXPECT_TRUE(requests[i].authorization == "Basic YWxpY2U6cHctMg==");  // alice:pw-2
  }
}

// What the server said when it refused a write is read through its own entry right after the
// write, on the same thread; a write it accepted leaves nothing to read.
TEST_F(BindingReal, TheServersRefusalOfAWriteIsReadAfterIt) {
  std::ifstream in(std::string(QUORBIT_FIXTURES_DIR) + "/peer/write-favorites_create-again.xml",
                   std::ios::binary);
  server_.answer(403, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  EXPECT_EQ(UtilsBinding::SetFavorite(u"alice", u"pw-2", u"9", 1), E_UNEXPECTED);
  char16_t said[64] = {};
  EXPECT_EQ(UtilsBinding::LastServerError(said, 64), S_OK);
  EXPECT_EQ(std::u16string(said), u"You have already favorited this!");
  char16_t small[8] = {};
  EXPECT_EQ(UtilsBinding::LastServerError(small, 8), static_cast<HRESULT>(0x8007007Au));
  EXPECT_EQ(std::u16string(small), u"You hav");

  server_.answer(200);
  EXPECT_EQ(UtilsBinding::SetFavorite(u"alice", u"pw-2", u"9", 1), S_OK);
  EXPECT_EQ(UtilsBinding::LastServerError(said, 64), S_FALSE);
  EXPECT_EQ(said[0], u'\0');
}

// The published ordinals, written out here apart from the entry table they are generated from.
constexpr std::int32_t kPublishedOrdinals[] = {6,   7,   8,   9,   10,  11,  12,  13,
                                               101, 102, 103, 104, 150, 151, 152, 153,
                                               154, 200, 201, 202, 203, 204, 205};

TEST_F(BindingReal, EveryOrdinalOfTheInterfaceResolves) {
  shell::ModuleHandle library = shell::loadModuleBesideProgram("libutils.so");
  ASSERT_TRUE(library);
  for (std::int32_t ordinal : kPublishedOrdinals) {
    EXPECT_TRUE(shell::moduleEntry(library, QUORBIT_UTILS_LOOKUP, ordinal)) << ordinal;
  }
  for (std::int32_t ordinal : {0, 5, 14, 100, 105, 155, 206}) {
    EXPECT_FALSE(shell::moduleEntry(library, QUORBIT_UTILS_LOOKUP, ordinal)) << ordinal;
  }
}

// The table both binaries expand holds exactly the published ordinals, and the program's binding
// finds each of them in the built library.
TEST_F(BindingReal, TheEntryTableIsThePublishedInterfaceAndEveryRowBinds) {
  std::vector<std::int32_t> tableOrdinals;
  for (const UtilsEntryRow& row : kUtilsEntries) {
    tableOrdinals.push_back(row.ordinal);
    EXPECT_TRUE(UtilsBinding::HasEntry(row.ordinal)) << row.name;
  }
  EXPECT_EQ(tableOrdinals, std::vector<std::int32_t>(std::begin(kPublishedOrdinals),
                                                     std::end(kPublishedOrdinals)));
}

// An entry's implementation does not guard itself: the one guard it is exported behind turns a
// failed allocation into E_OUTOFMEMORY, so nothing is thrown into the program. The cache entry
// fails at each of its allocations in turn; the write entry at its first, the copy of a long
// user name for the session, which happens before any request and its own guard.
TEST_F(BindingReal, AFailedAllocationInAnEntryComesBackAsOutOfMemory) {
  const fs::path cache = fs::path(folder_) / "cache";
  fs::create_directories(cache);
  std::ofstream(cache / "kept.png") << "picture";
  const std::u16string cacheFolder = text::fromUtf8((cache / "").string());
  ASSERT_EQ(UtilsBinding::PurgeCache(cacheFolder.c_str(), 0), S_OK);  // bound before counting
  testing_support::startCountingAllocations();
  ASSERT_EQ(UtilsBinding::PurgeCache(cacheFolder.c_str(), 0), S_OK);
  const long allocations = testing_support::stopCountingAllocations();
  ASSERT_GT(allocations, 0);
  for (long n = 1; n <= allocations; ++n) {
    HRESULT hr = S_OK;
    testing_support::startCountingAllocations(n);
    EXPECT_NO_THROW(hr = UtilsBinding::PurgeCache(cacheFolder.c_str(), 0));
    testing_support::stopCountingAllocations();
    EXPECT_EQ(hr, E_OUTOFMEMORY) << "allocation " << n << " of " << allocations;
  }

  const char16_t longName[] = u"alice-with-a-long-name";
  ASSERT_EQ(UtilsBinding::SetFavorite(longName, u"pw-2", u"77", 1), S_OK);
  HRESULT hr = S_OK;
  testing_support::startCountingAllocations(1);
  EXPECT_NO_THROW(hr = UtilsBinding::SetFavorite(longName, u"pw-2", u"77", 1));
  testing_support::stopCountingAllocations();
  EXPECT_EQ(hr, E_OUTOFMEMORY);
  EXPECT_EQ(server_.requests().size(), 1u);  // only the call before the failing one was sent
}

// Counts every dialog and message box the library opens, answering each at once.
class ModalCount {
 public:
  ModalCount() {
    ui::setModalHook([this](const ui::ModalEvent& event) {
      (event.kind == ui::ModalEvent::Kind::MessageBox ? boxes : dialogs)++;
      return IDOK;
    });
  }
  ~ModalCount() { ui::setModalHook(nullptr); }
  int boxes = 0;
  int dialogs = 0;
};

TEST_F(BindingReal, MissingArgumentsAreRefusedBeforeAnyRequestOrDialog) {
  ASSERT_TRUE(ui::initialize());
  ModalCount modal;
  char16_t buffer[16] = {};
  std::int32_t geotag = 0;
  const HRESULT results[] = {
      UtilsBinding::ShowImage(nullptr, nullptr, u"http://127.0.0.1:1/p.png"),
      UtilsBinding::ShowImage(nullptr, u"Picture", nullptr),
      UtilsBinding::PromptScreenName(nullptr, nullptr, 16),
      UtilsBinding::ShowProfileImage(nullptr, nullptr),
      UtilsBinding::ShowLocationMap(nullptr, nullptr),
      UtilsBinding::ComposeStatus(nullptr, nullptr, u"pw", u"hi", nullptr, &geotag, 0),
      UtilsBinding::ComposeStatus(nullptr, u"alice", nullptr, u"hi", nullptr, &geotag, 0),
      UtilsBinding::ComposeDirectMessage(nullptr, u"alice", u"pw", nullptr),
      UtilsBinding::ComposeDirectMessage(nullptr, nullptr, u"pw", u"bob"),
      UtilsBinding::ConfirmRetweet(nullptr, u"alice", nullptr, u"text", u"1"),
      UtilsBinding::EditDisplayOptions(nullptr, nullptr),
      UtilsBinding::EditTimelineOptions(nullptr, nullptr),
      UtilsBinding::EditRefreshOptions(nullptr, nullptr),
      UtilsBinding::EditCacheOptions(nullptr, nullptr),
      UtilsBinding::EditRetweetOptions(nullptr, nullptr),
  };
  for (std::size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], E_INVALIDARG) << i;
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(modal.boxes + modal.dialogs, 0);
  EXPECT_TRUE(server_.requests().empty());
}

// The writing entries run their dialogs from the library's templates; closing one with Cancel is
// a failure, not a success, and sends nothing.
TEST_F(BindingReal, WritingEntriesRunTheirDialogsAndCancelIsAFailure) {
  ASSERT_TRUE(ui::initialize());
  std::vector<int> opened;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    if (event.kind != ui::ModalEvent::Kind::Dialog) return IDOK;
    opened.push_back(event.templateId);
    ui::testing::pressKey(event.window, VK_ESCAPE);
    return 0;
  });
  std::int32_t geotag = 1;
  EXPECT_EQ(UtilsBinding::ComposeStatus(nullptr, u"alice", u"pw", u"hi", nullptr, &geotag, 0),
            E_FAIL);
  EXPECT_EQ(UtilsBinding::ComposeDirectMessage(nullptr, u"alice", u"pw", u"bob"), E_FAIL);
  EXPECT_EQ(UtilsBinding::ConfirmRetweet(nullptr, u"alice", u"pw", u"text", u"77"), E_FAIL);
  ui::setModalHook(nullptr);
  EXPECT_EQ(opened, (std::vector<int>{450, 461, 464}));
  EXPECT_EQ(geotag, 1);
  EXPECT_TRUE(server_.requests().empty());
}

// The library's copy of the window layer shows the cursor on the user-interface thread, so the
// entry runs on a worker here while this thread serves the layer.
TEST_F(BindingReal, WriteEntriesShowTheWaitCursorDuringTheRequest) {
  ASSERT_TRUE(ui::initialize());
  std::atomic<int> shownDuringRequest{-1};
  server_.duringRequest([&] { shownDuringRequest = ui::isWaitCursorShown() ? 1 : 0; });
  std::atomic<bool> done{false};
  HRESULT result = E_FAIL;
  std::thread worker([&] {
    result = UtilsBinding::SetFavorite(u"alice", u"pw-2", u"77", 1);
    done = true;
  });
  while (!done) {
    ui::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  server_.duringRequest(nullptr);
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(shownDuringRequest.load(), 1);
  EXPECT_FALSE(ui::isWaitCursorShown());
}

}  // namespace
