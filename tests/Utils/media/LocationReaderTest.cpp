// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "FakeGpsd.h"
#include "Utils/media/LocationReader.h"

namespace {

using namespace std::chrono_literals;

// Records the reader's calls; onPosition, when set, decides OnPosition's answer.
class RecordingListener : public media::LocationListener {
 public:
  std::function<int(const device::GpsPosition&)> onPosition;

  int OnPosition(const device::GpsPosition& position) override {
    // The test's function runs before the position is recorded and outside the lock. Once a test
    // sees the position, whatever that function did, such as stopping the reader, is already
    // finished.
    int answer = onPosition ? onPosition(position) : 0;
    note([&] { positions.push_back(position); });
    return answer;
  }
  int OnDeviceState(const device::GpsDeviceState& state) override {
    note([&] { ++states; });
    return 0;
  }
  void OnFailure(bool tellUser) override {
    note([&] { failures.push_back(tellUser); });
  }

  // The predicate runs with the mutex held, so it reads the fields directly. Calling positionCount
  // from it would lock the same mutex twice.
  template <typename P>
  bool waitFor(P predicate, std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, predicate);
  }
  std::size_t positionCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    return positions.size();
  }

  std::vector<device::GpsPosition> positions;
  int states = 0;
  std::vector<bool> failures;

 private:
  template <typename F>
  void note(F f) {
    // The change and the wake-up happen under the lock, so a waiter cannot miss one between its
    // test and its sleep.
    std::lock_guard<std::mutex> guard(mutex_);
    f();
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
};

class LocationReaderTest : public ::testing::Test {
 protected:
  FakeGpsd& gpsd() { return gpsd_; }
  void sendFix(double lat, double lon) {
    // The satellite report goes first, so that the position which follows can carry its count of 4
    // used.
    gpsd_.send(FakeGpsd::sky(4, 6));
    gpsd_.send(FakeGpsd::tpv(lat, lon));
  }

  FakeGpsd gpsd_;  // before the reader, which is stopped first
  media::LocationReader reader_{device::GpsSource{"127.0.0.1", gpsd_.port()}};
};

TEST_F(LocationReaderTest, DeliversPositionsAndRefusesASecondStart) {
  RecordingListener listener;
  RecordingListener intruder;
  EXPECT_EQ(reader_.Start(nullptr), E_INVALIDARG);
  ASSERT_EQ(reader_.Start(&listener), S_OK);
  ASSERT_TRUE(gpsd().waitForWatch());
  EXPECT_TRUE(listener.waitFor([&] { return listener.states > 0; }));

  // The refused Start must not replace the first listener: the fix sent next reaches listener, and
  // intruder stays empty.
  EXPECT_EQ(reader_.Start(&intruder), E_UNEXPECTED);
  sendFix(52.520008, 13.404954);
  ASSERT_TRUE(listener.waitFor([&] { return listener.positions.size() == 1; }));
  EXPECT_DOUBLE_EQ(listener.positions[0].latitude, 52.520008);
  EXPECT_DOUBLE_EQ(listener.positions[0].longitude, 13.404954);
  EXPECT_EQ(listener.positions[0].satellitesUsed, 4u);
  EXPECT_TRUE(intruder.positions.empty());

  EXPECT_EQ(reader_.Stop(), S_OK);
  // Stop succeeds once for each successful Start; a second call finds the reader closed.
  EXPECT_EQ(reader_.Stop(), E_UNEXPECTED);
  EXPECT_TRUE(listener.failures.empty());
}

TEST_F(LocationReaderTest, StopOnAClosedReaderIsUnexpected) {
  EXPECT_EQ(reader_.Stop(), E_UNEXPECTED);
}

// Stop is called here from within the reader's own callback, so it must not wait for that callback
// to return. The position being delivered is still recorded.
TEST_F(LocationReaderTest, AListenerMayStopTheReaderFromItsCallback) {
  RecordingListener listener;
  HRESULT stopped = E_FAIL;
  listener.onPosition = [&](const device::GpsPosition&) {
    stopped = reader_.Stop();
    return 0;
  };
  ASSERT_EQ(reader_.Start(&listener), S_OK);
  ASSERT_TRUE(gpsd().waitForWatch());
  sendFix(1.0, 2.0);
  ASSERT_TRUE(listener.waitFor([&] { return listener.positions.size() == 1; }));
  EXPECT_EQ(stopped, S_OK);
  EXPECT_FALSE(reader_.isOpen());

  // Closed for good, so the reader can start again for another listener.
  RecordingListener next;
  ASSERT_EQ(reader_.Start(&next), S_OK);
  EXPECT_EQ(reader_.Stop(), S_OK);
  EXPECT_EQ(listener.positionCount(), 1u);
}

// A nonzero answer ends the delivery but is not a Stop: the reader still counts as open, refuses
// another Start, and has to be stopped by the caller. It is not reported as a failure either.
TEST_F(LocationReaderTest, AnsweringOneEndsTheReadingButKeepsTheReaderOpen) {
  RecordingListener listener;
  listener.onPosition = [](const device::GpsPosition&) { return 1; };
  ASSERT_EQ(reader_.Start(&listener), S_OK);
  ASSERT_TRUE(gpsd().waitForWatch());
  sendFix(1.0, 2.0);
  ASSERT_TRUE(listener.waitFor([&] { return listener.positions.size() == 1; }));
  sendFix(3.0, 4.0);
  // Proving that nothing arrives takes the full 300 ms whenever the test passes.
  EXPECT_FALSE(listener.waitFor([&] { return listener.positions.size() > 1; }, 300ms));
  EXPECT_EQ(reader_.Start(&listener), E_UNEXPECTED);
  EXPECT_EQ(reader_.Stop(), S_OK);
  EXPECT_TRUE(listener.failures.empty());
}

TEST_F(LocationReaderTest, LosingTheDaemonIsAFailureToTellTheUser) {
  RecordingListener listener;
  ASSERT_EQ(reader_.Start(&listener), S_OK);
  ASSERT_TRUE(gpsd().waitForWatch());
  gpsd().dropClient();
  ASSERT_TRUE(listener.waitFor([&] { return !listener.failures.empty(); }));
  // Comparing the whole vector also checks that the failure was reported just once.
  EXPECT_EQ(listener.failures, std::vector<bool>{true});
  EXPECT_TRUE(reader_.isOpen());
  EXPECT_EQ(reader_.Stop(), S_OK);
}

TEST(LocationReader, SilenceForTheIdleLimitIsAFailure) {
  FakeGpsd gpsd;
  // The fake daemon accepts the watch and then sends no fix, so the 300 ms idle limit runs out
  // well within the five seconds that waitFor allows.
  media::LocationReader reader({"127.0.0.1", gpsd.port()}, 300ms);
  RecordingListener listener;
  ASSERT_EQ(reader.Start(&listener), S_OK);
  ASSERT_TRUE(gpsd.waitForWatch());
  ASSERT_TRUE(listener.waitFor([&] { return !listener.failures.empty(); }));
  EXPECT_EQ(listener.failures, std::vector<bool>{true});
  EXPECT_EQ(reader.Stop(), S_OK);
}

TEST(LocationReader, AFailedStartLeavesTheReaderClosed) {
  std::string port;
  {
    // The daemon lives only for this block, which yields a port that was just in use and now has
    // no listener.
    FakeGpsd gone;
    port = gone.port();
  }
  media::LocationReader reader({"127.0.0.1", port});
  RecordingListener listener;
  EXPECT_TRUE(FAILED(reader.Start(&listener)));
  EXPECT_FALSE(reader.isOpen());
  EXPECT_EQ(reader.Stop(), E_UNEXPECTED);
  // A failed Start reports through its result alone, without calling OnFailure.
  EXPECT_TRUE(listener.failures.empty());
}

}  // namespace
