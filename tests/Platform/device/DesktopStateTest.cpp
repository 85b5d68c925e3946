// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/device/DesktopState.h"
#include "Platform/registry/StateStore.h"
#include "Platform/registry/UserStore.h"
#include "Platform/registry/Watch.h"
#include "tests/support/DesktopPeers.h"
#include "tests/support/PrivateBus.h"

namespace {

namespace fs = std::filesystem;
namespace state = registry::state;
using registry::Root;

// The desktop's services on a private bus, feeding a registry of the test's own.
class DesktopStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureApplication(); }
  void SetUp() override {
    ASSERT_TRUE(bus_.running());
    // The process id keeps test programs running side by side out of each other's registry.
    folder_ = fs::temp_directory_path() / ("quorbit-state-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    registry::useStoreAt((folder_ / "registry.db").string());
  }
  void TearDown() override {
    // The feed stops first so that nothing it writes can land in the default store, and the folder
    // goes once its database is no longer in use.
    device::stopDesktopState();
    registry::useDefaultStore();
    fs::remove_all(folder_);
  }

  static std::u16string title() {
    std::u16string t;
    state::getString(Root::CurrentUser, state::kMediaPlayerKey, state::kMediaTitle, t, 260);
    return t;
  }
  static std::optional<std::u16string> artist() {
    std::u16string a;
    if (FAILED(state::getString(Root::CurrentUser, state::kMediaPlayerKey, state::kMediaArtist, a,
                                260))) {
      return std::nullopt;
    }
    return a;
  }
  static std::optional<std::uint32_t> dword(std::u16string_view key, std::u16string_view name) {
    std::uint32_t v = 0;
    if (FAILED(state::getDword(Root::LocalMachine, key, name, v))) return std::nullopt;
    return v;
  }
  static std::optional<std::uint32_t> connections() {
    return dword(state::kConnectionsKey, state::kConnectionsCount);
  }
  static std::optional<std::uint32_t> phone() {
    return dword(state::kPhoneKey, state::kPhoneStatus);
  }

  // gtest builds a new fixture for each test, so each gets a bus of its own.
  PrivateBus bus_;
  fs::path folder_;
};

TEST_F(DesktopStateTest, ThePlayingPlayersTrackBecomesTheNowPlayingValues) {
  PeerHost host;
  MediaPlayerPeer player(host, "first");
  player.play("Song A", {"Band"});
  ASSERT_EQ(device::startDesktopState(), S_OK);
  ASSERT_TRUE(waitFor([] { return title() == u"Song A"; }));  // found at the start
  EXPECT_EQ(artist(), u"Band");

  player.play("Song B", {"One", "Two"});
  ASSERT_TRUE(waitFor([] { return title() == u"Song B"; }));
  EXPECT_EQ(artist(), u"One, Two");
  player.play("Song C", {});  // no artist: the artist value goes
  ASSERT_TRUE(waitFor([] { return title() == u"Song C"; }));
  EXPECT_EQ(artist(), std::nullopt);

  // A player that starts later counts once it plays; a paused one changes nothing.
  PeerHost otherHost("second-player");
  MediaPlayerPeer other(otherHost, "second");
  other.play("Paused song", {"Nobody"}, "Paused");
  other.play("Later song", {"Someone"});
  ASSERT_TRUE(waitFor([] { return title() == u"Later song"; }));
  player.play("Quiet song", {"Band"}, "Paused");
  // This wait is meant to run out, so its limit is short; a paused player must not replace the
  // title.
  EXPECT_FALSE(waitFor([] { return title() == u"Quiet song"; }, 300));
}

// A player that names the track by its file until it has read the tags: the file's name, with or
// without its extension and however the address spells it, is never stored as the title, so no
// status is posted for it; the tagged title that follows is, and a title that only looks like a
// file name is kept.
TEST_F(DesktopStateTest, ATitleThatIsOnlyTheTracksFileNameIsNoTitle) {
  std::mutex lock;
  std::vector<std::u16string> stored;
  registry::WatchHandle watch = 0;
  ASSERT_EQ(registry::watchValue(Root::CurrentUser, state::kMediaPlayerKey, state::kMediaTitle,
                                 registry::stringGreaterThan(u""),
                                 [&] {
                                   std::lock_guard<std::mutex> guard(lock);
                                   stored.push_back(title());
                                 },
                                 watch),
            S_OK);
  PeerHost host;
  MediaPlayerPeer player(host, "tagless");
  player.play("First Song", {});
  ASSERT_EQ(device::startDesktopState(), S_OK);
  ASSERT_TRUE(waitFor([] { return title() == u"First Song"; }));  // the player is found
  const struct {
    const char* title;
    const char* url;
  } tracks[] = {
      {"track2.wav", "file:///music/track2.wav"},
      {"Second Song", "file:///music/track2.wav"},
      {"track3", "file:///music/track3.ogg"},
      {"my song.mp3", "file:///music/my%20song.mp3"},
      {"Third Song", "file:///music/track3.ogg"},
      {"track4.wav", "file:///music/other.wav"},  // not this track's file
      {"notes.txt", ""},                          // no address to compare with
  };
  for (const auto& track : tracks) player.play(track.title, {}, "Playing", track.url);
  ASSERT_TRUE(waitFor([] { return title() == u"notes.txt"; }));
  registry::closeWatch(watch);
  std::lock_guard<std::mutex> guard(lock);
  EXPECT_EQ(stored, (std::vector<std::u16string>{u"First Song", u"Second Song", u"Third Song", u"track4.wav",
                                                 u"notes.txt"}));
}

TEST_F(DesktopStateTest, TheNetworkManagersStateBecomesTheConnectionCount) {
  PeerHost host;
  // Held by pointer so that the test can take the service off the bus midway.
  auto network = std::make_unique<NetworkPeer>(host, 20);  // disconnected
  ASSERT_EQ(device::startDesktopState(), S_OK);
  ASSERT_TRUE(waitFor([] { return connections() == 0u; }));
  network->setState(70);
  ASSERT_TRUE(waitFor([] { return connections() == 1u; }));
  network->setState(40);  // connecting still reaches nothing
  ASSERT_TRUE(waitFor([] { return connections() == 0u; }));
  network.reset();  // a manager that goes away no longer says offline
  EXPECT_TRUE(waitFor([] { return connections() == std::nullopt; }));
}

TEST_F(DesktopStateTest, AModemOnAForeignNetworkSetsOnlyTheRoamingBit) {
  // Vibrate is set before the start to show that the feed merges its bit into the status: roaming
  // joins it, and is later taken away without touching it.
  ASSERT_EQ(state::setPhoneStatus(state::kPhoneVibrate), S_OK);
  PeerHost host;
  ModemPeer modem(host, 5);
  ASSERT_EQ(device::startDesktopState(), S_OK);
  ASSERT_TRUE(waitFor([] { return phone() == (state::kPhoneVibrate | state::kPhoneRoaming); }));
  modem.setRegistration(1);  // home network
  EXPECT_TRUE(waitFor([] { return phone() == state::kPhoneVibrate; }));
}

TEST_F(DesktopStateTest, WithoutServicesOrBusTheValuesStayAndNothingIsPrinted) {
  testing::internal::CaptureStderr();
  ASSERT_EQ(device::startDesktopState(), S_OK);
  // Lets events queued by the start run before the stop, so that any message they print is
  // captured too.
  QCoreApplication::processEvents();
  device::stopDesktopState();
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  // With both bus addresses unset the start must still give S_OK and stay silent.
  ASSERT_EQ(device::startDesktopState(), S_OK);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().c_str(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(title(), u"");
  EXPECT_EQ(connections(), std::nullopt);
  EXPECT_EQ(phone(), std::nullopt);
}

}  // namespace
