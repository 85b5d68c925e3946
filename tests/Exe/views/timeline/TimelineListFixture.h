// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A timeline list in a host window, signed in as the demo user of a local service that runs for
// the whole test program. The host records what the list asks of the main window.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/TimelineStore.h"
#include "Exe/views/TimelineList.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Shared/settings/SettingsKey.h"
#include "Shared/ui/WindowBase.h"
#include "Shared/ui/WindowLayer.h"
#include "tests/Exe/views/ServiceViewsEnvironment.h"
#include "tests/Service/ServiceHarness.h"

namespace timeline_test {

using quorbit::service::test::HttpClient;
using quorbit::service::test::ServiceProcess;

// Being inline, the variable is one object for all test sources that include this header, so the
// environment is registered once. GoogleTest owns it and deletes it.
inline ServiceViewsEnvironment* const environment = static_cast<ServiceViewsEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new ServiceViewsEnvironment("quorbit-tlist")));

inline ServiceProcess& service() { return *environment->service; }

// The main window as far as the list needs one.
class Host : public WindowBase, public TimelineListHost {
 public:
  LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                        bool& handled) override {
    // The list is null once dropList has begun to take the window down; such messages yield 0 and
    // leave handled as it was.
    return list ? list->RouteParentMessage(window, message, wParam, lParam, handled) : 0;
  }

  HRESULT ArmWakeUp(std::int32_t arm) override {
    // The lock lets a worker add to the record while a test reads it. The other records have no
    // lock and must stay on one thread.
    std::lock_guard lock(mutex);
    arms.push_back(arm);
    return S_OK;
  }
  void EnableLeftSoftKey() override { ++loadsEnded; }
  HRESULT Compose(const char16_t* text, const char16_t* replyId) override {
    // The text ends in a space, so two spaces part it from the reply id.
    calls.push_back(u"compose " + std::u16string(text) + u" " + (replyId ? replyId : u"-"));
    return S_OK;
  }
  HRESULT Retweet(const char16_t* screenName, const char16_t*, const char16_t* id) override {
    calls.push_back(u"retweet " + std::u16string(screenName) + u" " + id);
    return S_OK;
  }
  HRESULT ComposeDirect(const char16_t* recipient) override {
    calls.push_back(u"direct " + std::u16string(recipient));
    return S_OK;
  }
  HRESULT ShowUserAndAct(WindowHandle, const char16_t* screenName) override {
    calls.push_back(u"user " + std::u16string(screenName));
    return S_OK;
  }
  StatusAction ShowStatus(WindowHandle owner, const std::shared_ptr<StatusItem>& status,
                          TimelineKind kind) override {
    return showStatus ? showStatus(owner, status, kind) : statusViewAnswer;
  }

  // Returns a copy made under the lock, so a test compares a snapshot that later calls cannot
  // change.
  std::vector<std::int32_t> armCalls() {
    std::lock_guard lock(mutex);
    return arms;
  }
  void forgetArmCalls() {
    std::lock_guard lock(mutex);
    arms.clear();
  }

  // Not owned: makeList sets it and dropList clears it before the list is destroyed.
  TimelineList* list = nullptr;
  int loadsEnded = 0;  // user-interface thread
  std::vector<std::u16string> calls;
  StatusAction statusViewAnswer = StatusAction::None;
  // When set, runs in place of the canned answer (the real status view).
  std::function<StatusAction(WindowHandle, const std::shared_ptr<StatusItem>&, TimelineKind)>
      showStatus;

 private:
  std::mutex mutex;
  std::vector<std::int32_t> arms;
};

class TimelineListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.setHooks(&hooks);
    ASSERT_EQ(client.createCacheDirectory(), S_OK);
    // Answers each modal box at once, so that no test waits for a user, and keeps its text for the
    // checks.
    ui::setModalHook([this](const ui::ModalEvent& event) {
      messages.push_back(event.text);
      return IDOK;
    });
    makeList();
  }
  void TearDown() override {
    // The list goes first because its last workers may still raise a message box. The hook
    // captures this fixture and must not outlive it, and the faults are cleared because the
    // service carries on into the next test.
    dropList();
    ui::setModalHook({});
    clearFaults();
  }

  // A fresh list in a fresh host window, signed in, with empty stores and nothing recorded; with
  // forgetPositions false it reads on where the last one left off, as after a restart.
  void makeList(bool forgetPositions = true) {
    ASSERT_EQ(client.setCredentials(u"demo", text::fromUtf8(service().password())), S_OK);
    ASSERT_EQ(client.buildMention(), S_OK);
    for (TimelineStore* store : {&tweets, &mentions, &received, &sent}) store->empty(true);
    if (forgetPositions) forgetReadingPositions();
    alerts.store(0);
    messages.clear();
    host = std::make_unique<Host>();
    list = std::make_unique<TimelineList>(client, settings, *host);
    list->setCheckStores(&tweets, &mentions, &received);
    list->setAlertPlayer([this] {
      alerts.fetch_add(1);
      return S_OK;
    });
    host->list = list.get();
    ASSERT_EQ(list->ApplyDisplaySettings(false), S_OK);
    ASSERT_NE(host->CreateTopLevel(u"Quorbit"), nullptr);
    ASSERT_EQ(list->CreateList(host->window(), kListControlId), S_OK);
  }
  // Each test starts reading afresh: no position is kept from an earlier one.
  static void forgetReadingPositions() {
    RegistryKey key;
    if (SUCCEEDED(
            key.open(registry::Root::CurrentUser, kSettingsKey, registry::Access::ReadWrite))) {
      key.deleteSubkey(u"Reading");
    }
  }
  void dropList() {
    if (!list) return;
    EXPECT_TRUE(waitForWorkers());
    host->list = nullptr;
    if (host->window()) ui::destroyWindow(host->window());
    list.reset();
    host.reset();
  }

  // Lets the workers reach the user-interface thread until none is left.
  bool waitForWorkers(std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (list->workersRunning()) {
      if (std::chrono::steady_clock::now() > end) return false;
      ui::testing::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more pass delivers what the last worker posted just before it ended.
    ui::testing::processEvents();
    return true;
  }
  bool load(TimelineStore& store, bool force = false) {
    // True means that the load was accepted and has ended, not that the fetch succeeded: with a
    // "status:503" fault it is still true. Tests of failures must check the rows, notice or
    // messages.
    return list->startLoad(&store, force, false) == S_OK && waitForWorkers() && !list->busy();
  }

  // Loads store with all its older pages in, so that Down on the last row wraps round.
  bool loadToTheEnd(TimelineStore& store) {
    if (!load(store)) return false;
    while (store.fetchOlder() == S_OK) {
    }
    return store.olderExhausted() && load(store);
  }

  static void control(const std::string& path) {
    quorbit::service::test::HttpRequest request;
    request.method = "POST";
    request.url = service().url(path);
    HttpClient().send(request);
  }
  static void clearFaults() { control("_control/faults/clear"); }
  static void postFault(const std::string& path, const std::string& kind) {
    // Both values go into the query unescaped, so neither may contain a character such as "&" that
    // would end it early.
    control("_control/fault?path=" + path + "&kind=" + kind);
  }
  // A new status by user; its text as the service keeps it.
  static void post(const std::string& user, const std::string& status) {
    std::string encoded;
    // Unsigned, because isalnum is undefined for the negative values a plain char can give for
    // bytes above 127.
    for (unsigned char c : status) {
      if (std::isalnum(c)) {
        encoded += static_cast<char>(c);
      } else {
        // Room for the percent sign, two digits and the terminator: "@" is 0x40 and becomes "%40",
        // a space becomes "%20".
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        encoded += hex;
      }
    }
    const auto reply =
        HttpClient().postAs(service(), "statuses/update.xml?status=" + encoded, user);
    ASSERT_EQ(reply.status, 200) << reply.body;
  }
  // Makes the next fetch of store due without the 120-second wait.
  static void age(TimelineStore& store) {
    DateTime last = store.lastFetch();
    // The value counts days, so this moves the last fetch back by 24 hours.
    last.value -= 1.0;
    store.setLastFetch(last);
  }

  // Members are destroyed in reverse order: the stores go before the client whose address they
  // hold, and the client before these hooks.
  ServiceHooksAt hooks{*environment};
  ServiceClient client{{std::chrono::milliseconds(5000), std::chrono::seconds(5)}};
  // The list sees later changes to this object, so a test can set a field such as WrapList without
  // building a new list.
  Settings settings;
  TimelineStore tweets{TimelineKind::Tweets, &client};
  TimelineStore mentions{TimelineKind::Mentions, &client};
  TimelineStore received{TimelineKind::DMReceived, &client};
  TimelineStore sent{TimelineKind::DMSent, &client};
  std::unique_ptr<Host> host;
  std::unique_ptr<TimelineList> list;
  std::atomic<int> alerts{0};
  std::vector<std::u16string> messages;
};

}  // namespace timeline_test
