// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>

#include "HttpCapture.h"
#include "Platform/device/DesktopState.h"
#include "Platform/device/Notification.h"
#include "Platform/registry/RegistryTypes.h"
#include "Platform/registry/StateStore.h"
#include "Platform/registry/UserStore.h"
#include "Platform/res/Resources.h"
#include "Shared/service/ServiceEndpoints.h"
#include "TempFolder.h"
#include "Utils/api/BoundedCopy.h"
#include "Utils/media/MediaEntries.h"
#include "tests/support/DesktopPeers.h"
#include "tests/support/PrivateBus.h"

namespace {

namespace state = registry::state;

// Each test gets a registry of its own whose service and maps addresses name the loopback server.
class MediaEntriesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc")); }
  static void TearDownTestSuite() { res::unload(); }
  void SetUp() override {
    registry::useStoreAt((folder_ / "registry.db").string());
    ASSERT_EQ(setEndpoint(u"service", server_.base16()), S_OK);
    // The maps address has a path of its own, so the request for "maps/geo" arrives as
    // "/mapsvc/maps/geo" and cannot be mistaken for one to the service address.
    ASSERT_EQ(setEndpoint(u"maps", server_.base16() + u"mapsvc/"), S_OK);
    ASSERT_EQ(setEndpoint(u"maps-key", u"test-maps-key"), S_OK);
  }
  // TearDown runs before the members are destroyed, so the registry no longer points into folder_
  // when that folder is deleted.
  void TearDown() override { registry::useDefaultStore(); }

  std::vector<HttpCapture::Captured> requests() { return server_.requests(); }

  TempFolder folder_;
  HttpCapture server_;
};

TEST_F(MediaEntriesTest, GeocodingAsksTheMapsServiceWithTheEncodedPlace) {
  server_.answer(200, "200,8,52.520008,13.404954");
  char16_t out[50];
  EXPECT_EQ(GeocodeLocation(u"Berlin Mitte & Tiergarten", out, 50), S_OK);
  EXPECT_EQ(std::u16string(out), u"52.520008,13.404954");
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].requestLine,
            "GET /mapsvc/maps/geo?q=Berlin%20Mitte%20%26%20Tiergarten&oe=utf8&output=csv"
            "&sensor=true&key=test-maps-key HTTP/1.1");

  // A result that does not fit is cut and says so.
  EXPECT_EQ(GeocodeLocation(u"Berlin", out, 5), api::E_INSUFFICIENT_BUFFER);
  // Five units hold four characters and the terminator, so "52.520008,13.404954" becomes "52.5".
  EXPECT_EQ(std::u16string(out), u"52.5");
}

TEST_F(MediaEntriesTest, GeocodingFailures) {
  char16_t out[50];
  EXPECT_EQ(GeocodeLocation(nullptr, out, 50), E_INVALIDARG);
  EXPECT_EQ(GeocodeLocation(u"Berlin", nullptr, 50), E_INVALIDARG);
  // Null arguments are refused before anything is sent.
  EXPECT_EQ(requests().size(), 0u);

  server_.answer(200, "602,0,0,0");
  EXPECT_EQ(GeocodeLocation(u"Nowhere", out, 50), E_FAIL);
  // The body alone would be a valid position, so this shows that the HTTP status counts as well
  // and has an error code of its own.
  server_.answer(500, "200,8,1,2");
  EXPECT_EQ(GeocodeLocation(u"Berlin", out, 50), E_UNEXPECTED);
}

TEST_F(MediaEntriesTest, NowPlayingPostsTitleAndArtist) {
  struct Case {
    std::u16string_view title;
    std::u16string_view artist;  // empty: no artist value
    std::string status;          // as sent in the query
  };
  // In the last row each percent sign is sent as %25, and the "%s" inside a title has to stay
  // plain text, not act as a format.
  const Case cases[] = {
      {u"Song", u"Band", "Listening%20to%20Song%20by%20Band"},
      {u"Song", u"Unknown", "Listening%20to%20Song"},
      {u"Song", u"", "Listening%20to%20Song"},
      {u"Song", u"unknown", "Listening%20to%20Song%20by%20unknown"},  // only the exact word
      {u"50% %s Off", u"", "Listening%20to%2050%25%20%25s%20Off"},
  };
  server_.answer(200, "<status/>");
  for (const Case& c : cases) {
    ASSERT_EQ(state::setNowPlaying(c.title, c.artist), S_OK);
    EXPECT_EQ(PostNowPlaying(u"alice", u"pw-for-tests"), S_OK);
    EXPECT_EQ(requests().back().requestLine, "POST /statuses/update.xml?source=quorbit&status=" +
                                                 c.status + "&in_reply_to_status_id= HTTP/1.1");
  }
  EXPECT_EQ(requests().size(), std::size(cases));
}

TEST_F(MediaEntriesTest, NowPlayingPostsTheTrackOfTheDesktopsPlayingPlayer) {
  ensureApplication();
  PrivateBus bus;
  PeerHost host;
  MediaPlayerPeer player(host, "test");
  player.play("Song", {"Band"});
  ASSERT_EQ(device::startDesktopState(), S_OK);
  std::u16string title;
  // The track reaches the registry some time after the start, so the title is polled for rather
  // than read once.
  EXPECT_TRUE(waitFor([&] {
    return SUCCEEDED(state::getString(registry::Root::CurrentUser, state::kMediaPlayerKey,
                                      state::kMediaTitle, title, 260)) &&
           title == u"Song";
  }));
  device::stopDesktopState();
  server_.answer(200, "<status/>");
  EXPECT_EQ(PostNowPlaying(u"alice", u"pw-for-tests"), S_OK);
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].requestLine,
            "POST /statuses/update.xml?source=quorbit&status=Listening%20to%20Song%20by%20Band"
            "&in_reply_to_status_id= HTTP/1.1");
}

TEST_F(MediaEntriesTest, NowPlayingPostsNothingWhenItCannot) {
  EXPECT_EQ(PostNowPlaying(u"alice", u"pw-for-tests"), registry::E_NOT_FOUND);  // no title yet
  // "Listening to " is 13 characters and " by Band" is 8, so 130 more make 151, over the limit of
  // 140.
  ASSERT_EQ(state::setNowPlaying(std::u16string(130, u't'), u"Band"), S_OK);
  EXPECT_EQ(PostNowPlaying(u"alice", u"pw-for-tests"), E_FAIL);  // more than 140 characters
  ASSERT_EQ(state::setNowPlaying(u"Song", u"Band"), S_OK);
  EXPECT_EQ(PostNowPlaying(u"alice", nullptr), E_INVALIDARG);
  EXPECT_EQ(requests().size(), 0u);
}

// recordEvent is a plain function and cannot capture, so it leaves the event name here for the
// test.
std::optional<std::u16string> played;
HRESULT recordEvent(std::u16string_view name) {
  played = std::u16string(name);
  return static_cast<HRESULT>(0x80070032u);
}

TEST_F(MediaEntriesTest, AlertVibratesByThePhoneStatus) {
  // The player is global state that TearDown does not reset, so the test puts nullptr back at its
  // end.
  device::setNotificationPlayer(recordEvent);
  struct Case {
    std::optional<std::uint32_t> status;
    std::u16string_view event;
  };
  // Only bit 0x40 decides. 0xBF is the low byte with every other bit set and does not vibrate,
  // while 0x240 has the bit along with a higher one and does.
  const Case cases[] = {
      {std::nullopt, u"QuorbitNotify"}, {0x00, u"QuorbitNotify"},          {0xBF, u"QuorbitNotify"},
      {0x40, u"QuorbitNotify_Vibrate"}, {0x240, u"QuorbitNotify_Vibrate"},
  };
  for (const Case& c : cases) {
    if (c.status) {
      ASSERT_EQ(state::setPhoneStatus(*c.status), S_OK);
    } else {
      ASSERT_EQ(state::clear(registry::Root::LocalMachine, state::kPhoneKey, state::kPhoneStatus),
                S_OK);
    }
    // Without the reset, a name left by the previous row could pass for this one.
    played.reset();
    EXPECT_EQ(PlayAlert(), static_cast<HRESULT>(0x80070032u));  // the player's own result
    EXPECT_EQ(played, std::u16string(c.event)) << (c.status ? *c.status : -1);
  }
  device::setNotificationPlayer(nullptr);
}

TEST_F(MediaEntriesTest, AlertIsOneDesktopNotificationWithTheSoundAndTheNews) {
  ensureApplication();
  PrivateBus bus;
  PeerHost host;
  NotificationServer server(host);
  ASSERT_EQ(device::setNextNotificationBody(u"New mentions: 2"), S_OK);
  EXPECT_EQ(PlayAlert(), S_OK);
  const auto calls = server.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].summary, "Quorbit");
  EXPECT_EQ(calls[0].body, "New mentions: 2");
  EXPECT_FALSE(calls[0].icon.isEmpty());
  EXPECT_EQ(calls[0].hints.value("sound-name").toString(), "message-new-instant");
}

}  // namespace
