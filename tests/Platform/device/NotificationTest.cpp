// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Platform/device/Notification.h"
#include "Platform/registry/UserStore.h"
#include "tests/support/DesktopPeers.h"
#include "tests/support/PrivateBus.h"

namespace {

namespace fs = std::filesystem;

// A private bus with a recording notification server, and a registry of the test's own for the
// notification's body.
class NotificationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(bus_.running());
    folder_ = fs::temp_directory_path() / ("quorbit-notify-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    registry::useStoreAt((folder_ / "registry.db").string());
  }
  void TearDown() override {
    device::setNotificationClicked(nullptr);
    registry::useDefaultStore();
    fs::remove_all(folder_);
  }

  PrivateBus bus_;
  fs::path folder_;
};

TEST_F(NotificationTest, EachEventIsOneNotifyCallNamingTheProgramWithItsSoundAndIcon) {
  PeerHost host;
  NotificationServer server(host);
  ASSERT_EQ(device::setNextNotificationBody(u"2 new mentions"), S_OK);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify"), S_OK);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify_Vibrate"), S_OK);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify; echo injected"), E_INVALIDARG);

  const auto calls = server.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].appName, "Quorbit");
  EXPECT_EQ(calls[0].summary, "Quorbit");
  EXPECT_EQ(calls[0].icon, "com.velmoor.Quorbit");
  EXPECT_EQ(calls[0].body, "2 new mentions");
  EXPECT_EQ(calls[0].hints.value("sound-name").toString(), "message-new-instant");
  EXPECT_EQ(calls[0].hints.value("desktop-entry").toString(), "com.velmoor.Quorbit");
  EXPECT_TRUE(calls[0].actions.contains("default"));
  // The body went with the first notification; the quiet one carries no sound.
  EXPECT_EQ(calls[1].body, "");
  EXPECT_FALSE(calls[1].hints.contains("sound-name"));
  EXPECT_TRUE(calls[1].hints.value("suppress-sound").toBool());
}

TEST_F(NotificationTest, AClickOnOurNotificationReachesTheProgramOnce) {
  PeerHost host;
  NotificationServer server(host);
  int clicks = 0;
  device::setNotificationClicked([&] { ++clicks; });
  ASSERT_EQ(device::playNotification(u"QuorbitNotify"), S_OK);
  server.click(99);  // someone else's notification
  server.click(1);
  EXPECT_TRUE(waitFor([&] { return clicks == 1; }));
  server.click(1);  // a notification is clicked once
  QCoreApplication::processEvents();
  EXPECT_FALSE(waitFor([&] { return clicks > 1; }, 300));
}

TEST_F(NotificationTest, WithoutServerOrBusTheAlertFailsQuietly) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(device::playNotification(u"QuorbitNotify"), E_FAIL);  // a bus, but no server on it

  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtime = saved ? saved : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);  // no bus socket there
  EXPECT_EQ(device::playNotification(u"QuorbitNotify"), E_FAIL);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
  if (saved) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

std::u16string lastEvent;
HRESULT recordEvent(std::u16string_view name) {
  lastEvent = name;
  return static_cast<HRESULT>(0x80070015u);
}

TEST(Notification, APlayerSetByATestReceivesEveryEvent) {
  device::setNotificationPlayer(recordEvent);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify_Vibrate"), static_cast<HRESULT>(0x80070015u));
  EXPECT_EQ(lastEvent, u"QuorbitNotify_Vibrate");
  device::setNotificationPlayer(nullptr);
}

}  // namespace
