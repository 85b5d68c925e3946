// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user views against the real local service, signed in as its demo user: the window layer, a
// cache folder and a registry of this run that point the program and the library at the service,
// and a host that records what the views ask of the main window. Modal dialogs and message boxes
// are answered by a script in place of a person.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Exe/net/ServiceClient.h"
#include "Exe/views/TimelineList.h"
#include "Exe/views/TimelineListHost.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceAddress.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/WindowBase.h"
#include "Shared/ui/WindowLayer.h"
#include "tests/Exe/views/ServiceViewsEnvironment.h"
#include "tests/Service/ServiceHarness.h"

namespace user_views_test {

using quorbit::service::test::HttpClient;
using quorbit::service::test::ServiceProcess;

// The library's write requests read the service's address from the settings.
class Environment : public ServiceViewsEnvironment {
 public:
  Environment() : ServiceViewsEnvironment("quorbit-users") {}
  void SetUp() override {
    ServiceViewsEnvironment::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    const std::string base = "http://127.0.0.1:" + std::to_string(service->port()) + "/";
    ASSERT_EQ(StoreServiceAddress(text::fromUtf8(base)), S_OK);
  }
};

inline Environment* const environment =
    static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));

inline ServiceProcess& service() { return *environment->service; }

// The main window as far as the user views need one: it records the compose calls and the users
// opened from rows.
class Host : public TimelineListHost {
 public:
  HRESULT ArmWakeUp(std::int32_t) override { return S_OK; }
  void EnableLeftSoftKey() override {}
  HRESULT Compose(const char16_t* text, const char16_t* replyId) override {
    calls.push_back(u"compose [" + std::u16string(text) + u"] " + (replyId ? replyId : u"-"));
    return S_OK;
  }
  HRESULT Retweet(const char16_t*, const char16_t*, const char16_t* id) override {
    calls.push_back(u"retweet " + std::u16string(id));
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
  StatusAction ShowStatus(WindowHandle, const std::shared_ptr<StatusItem>&, TimelineKind) override {
    calls.push_back(u"status");
    return StatusAction::None;
  }

  std::vector<std::u16string> calls;
};

// Answers each dialog that opens with the steps given for its template (a dialog without steps
// is left to run, so a nested one can be answered), and each message box with the answer given for
// it (Yes for a question, OK otherwise, by default). A dialog whose steps leave it open is ended
// with kLeftOpen, so that a faulty dialog fails its test instead of hanging it.
inline constexpr std::intptr_t kLeftOpen = -2;

class Script {
 public:
  using Steps = std::function<void(WindowHandle dialog)>;

  Script() {
    ui::setModalHook([this](const ui::ModalEvent& event) { return OnModal(event); });
  }
  ~Script() {
    ui::setModalHook({});
    ui::testing::processEvents();
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Steps for the next dialog of templateId that opens (several queue up in order).
  void on(int templateId, Steps steps) { steps_[templateId].push_back(std::move(steps)); }
  void answerQuestions(int button) { questionAnswer_ = button; }

  std::vector<ui::ModalEvent> boxes;
  std::vector<int> dialogs;  // template ids, in the order they opened

  std::vector<std::u16string> boxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }

 private:
  int OnModal(const ui::ModalEvent& event) {
    if (event.kind == ui::ModalEvent::Kind::MessageBox) {
      boxes.push_back(event);
      return (event.flags & 0x0F) == ui::MB_YESNO ? questionAnswer_ : IDOK;
    }
    dialogs.push_back(event.templateId);
    auto found = steps_.find(event.templateId);
    if (found == steps_.end() || found->second.empty()) return 0;
    Steps steps = std::move(found->second.front());
    found->second.erase(found->second.begin());
    const WindowHandle dialog = event.window;
    ui::postToUiThread([dialog, steps = std::move(steps)] {
      steps(dialog);
      ui::postToUiThread([dialog] {
        if (ui::isWindow(dialog)) ui::endDialog(dialog, kLeftOpen);
      });
    });
    return 0;
  }

  std::map<int, std::vector<Steps>> steps_;
  int questionAnswer_ = IDYES;
};

class UserViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client.setHooks(&hooks);
    ASSERT_EQ(client.createCacheDirectory(), S_OK);
    ASSERT_EQ(client.setCredentials(u"demo", text::fromUtf8(service().password())), S_OK);
    ASSERT_EQ(client.buildMention(), S_OK);
    ASSERT_EQ(settings.Load(), S_OK);
    owner = std::make_unique<Owner>();
    ASSERT_NE(owner->CreateTopLevel(u"Quorbit"), nullptr);
  }
  void TearDown() override {
    ui::destroyWindow(owner->window());
    clearFaults();
  }

  UserViewContext context() { return {client, settings, host}; }
  WindowHandle ownerWindow() const { return owner->window(); }

  static std::string friendship(const std::string& a, const std::string& b) {
    return HttpClient()
        .getAs(service(), "friendships/exists.xml?user_a=" + a + "&user_b=" + b)
        .body;
  }
  // An answer of the service to the demo user, parsed.
  static std::unique_ptr<quorbit::service::test::XmlNode> parseXmlAnswer(const std::string& path) {
    return quorbit::service::test::parseXml(HttpClient().getAs(service(), path).body);
  }
  static void control(const std::string& path) {
    quorbit::service::test::HttpRequest request;
    request.method = "POST";
    request.url = service().url(path);
    HttpClient().send(request);
  }
  static void clearFaults() { control("_control/faults/clear"); }
  static void postFault(const std::string& path, const std::string& kind) {
    control("_control/fault?path=" + path + "&kind=" + kind);
  }

  // Serves the list's load worker until it has ended; false, saying where it stands, after a
  // minute (a loaded machine can hold a load up for a while, a hung one never ends).
  static bool waitForLoad(TimelineList& list) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (list.busy() || list.refreshRunning()) {
      if (std::chrono::steady_clock::now() > end) {
        ADD_FAILURE() << "the load did not end: busy " << list.busy() << ", loading "
                      << list.loading() << ", rows " << list.ItemCount();
        return false;
      }
      ui::testing::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ui::testing::processEvents();
    return true;
  }

  // The soft key's pop-up after the dialog has prepared it, as when the user opens it.
  static ui::MenuHandle openMenu(WindowHandle dialog) {
    const WindowHandle bar = ui::menuBarOf(dialog);
    const ui::MenuHandle menu = ui::softKeyMenu(bar, 599);
    ui::sendMessage(dialog, WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), 0);
    return menu;
  }
  static bool greyed(ui::MenuHandle menu, int command) {
    const int state = ui::menuItemState(menu, command, ui::MF_BYCOMMAND);
    return state >= 0 && (state & ui::MF_GRAYED) != 0;
  }

  class Owner : public WindowBase {
   public:
    LResult HandleMessage(WindowHandle, MessageId, WParam, LParam, bool& handled) override {
      handled = false;
      return 0;
    }
  };

  ServiceHooksAt hooks{*environment};
  ServiceClient client{{std::chrono::milliseconds(5000), std::chrono::seconds(5)}};
  Settings settings;
  Host host;
  std::unique_ptr<Owner> owner;
};

}  // namespace user_views_test
