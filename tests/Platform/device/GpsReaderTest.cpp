// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "FakeGpsd.h"
#include "Platform/device/GpsReader.h"

namespace {

using namespace std::chrono_literals;

// Collects what the reader's thread delivers so that the test thread can wait for it.
struct Inbox {
  // Guards the fields below, which the reader's thread fills while the test thread waits.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<device::GpsPosition> positions;
  std::vector<device::GpsDeviceState> states;
  bool lost = false;

  // The callbacks hold this pointer, so the Inbox must outlive the reader; the tests declare it
  // before the reader, and locals are destroyed in reverse order.
  device::GpsCallbacks callbacks() {
    return {[this](const device::GpsPosition& p) { add([&] { positions.push_back(p); }); },
            [this](const device::GpsDeviceState& s) { add([&] { states.push_back(s); }); },
            [this] { add([&] { lost = true; }); }};
  }
  template <typename F>
  void add(F f) {
    std::lock_guard<std::mutex> guard(mutex);
    f();
    changed.notify_all();
  }
  template <typename P>
  bool waitFor(P predicate, std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate runs with the mutex held, so it may read the fields but must not call add or
    // waitFor.
    return changed.wait_for(lock, limit, predicate);
  }
};

TEST(GpsReader, DeliversDevicesAndPositionsWithTheLatestSkyCount) {
  FakeGpsd gpsd;
  Inbox inbox;
  std::unique_ptr<device::GpsReader> reader;
  ASSERT_EQ(device::GpsReader::open({"127.0.0.1", gpsd.port()}, inbox.callbacks(), reader), S_OK);
  ASSERT_TRUE(gpsd.waitForWatch());
  ASSERT_TRUE(inbox.waitFor([&] { return !inbox.states.empty(); }));
  EXPECT_EQ(inbox.states[0].deviceCount, 1u);
  EXPECT_EQ(inbox.states[0].path, "/dev/ttyFAKE0");
  EXPECT_EQ(inbox.states[0].driver, "u-blox");

  // Sent before any sky report, so its satellite count is 0. The sky report makes no position
  // itself but sets the count, 3, for the next one.
  gpsd.send(FakeGpsd::tpv(52.0, 13.0, 1));  // no fix yet
  gpsd.send(FakeGpsd::sky(3, 5));
  gpsd.send(FakeGpsd::tpv(52.520008, 13.404954));
  ASSERT_TRUE(inbox.waitFor([&] { return inbox.positions.size() == 2; }));
  EXPECT_FALSE(inbox.positions[0].hasFix);
  EXPECT_EQ(inbox.positions[0].satellitesUsed, 0u);
  EXPECT_TRUE(inbox.positions[1].hasFix);
  EXPECT_DOUBLE_EQ(inbox.positions[1].latitude, 52.520008);
  EXPECT_DOUBLE_EQ(inbox.positions[1].longitude, 13.404954);
  EXPECT_EQ(inbox.positions[1].satellitesUsed, 3u);
  EXPECT_EQ(reader->close(), S_OK);
}

TEST(GpsReader, CloseEndsAnIdleReaderAtOnce) {
  FakeGpsd gpsd;
  Inbox inbox;
  std::unique_ptr<device::GpsReader> reader;
  ASSERT_EQ(device::GpsReader::open({"127.0.0.1", gpsd.port()}, inbox.callbacks(), reader), S_OK);
  ASSERT_TRUE(gpsd.waitForWatch());
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(reader->close(), S_OK);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  // A close asked for by the program is not reported as a loss.
  EXPECT_FALSE(inbox.lost);
}

TEST(GpsReader, AReportCutInPiecesHoldsNeitherTheReaderNorClose) {
  FakeGpsd gpsd;
  Inbox inbox;
  std::unique_ptr<device::GpsReader> reader;
  ASSERT_EQ(device::GpsReader::open({"127.0.0.1", gpsd.port()}, inbox.callbacks(), reader), S_OK);
  ASSERT_TRUE(gpsd.waitForWatch());
  const std::string report = FakeGpsd::tpv(10.5, 20.25);
  gpsd.sendRaw(report.substr(0, 20));
  std::this_thread::sleep_for(100ms);
  // The first report is completed here and a second begun but left open, so just one position may
  // arrive and close meets a half-read line.
  gpsd.sendRaw(report.substr(20) + "\n" + report.substr(0, 30));
  ASSERT_TRUE(inbox.waitFor([&] { return inbox.positions.size() == 1; }));
  EXPECT_DOUBLE_EQ(inbox.positions[0].longitude, 20.25);
  // A piece without its newline is no end of the stream.
  EXPECT_FALSE(inbox.waitFor([&] { return inbox.lost; }, 100ms));

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(reader->close(), S_OK);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(GpsReader, ReportsTheLossOfTheDaemonOnce) {
  FakeGpsd gpsd;
  Inbox inbox;
  std::unique_ptr<device::GpsReader> reader;
  ASSERT_EQ(device::GpsReader::open({"127.0.0.1", gpsd.port()}, inbox.callbacks(), reader), S_OK);
  ASSERT_TRUE(gpsd.waitForWatch());
  gpsd.dropClient();
  EXPECT_TRUE(inbox.waitFor([&] { return inbox.lost; }));
  reader->close();
}

TEST(GpsReader, OpenFailsWithoutADaemon) {
  std::string port;
  {
    // Its destructor closes the listening socket at the end of this block; the port string
    // outlives it.
    FakeGpsd gone;  // a port that was free a moment ago and has nobody listening now
    port = gone.port();
  }
  Inbox inbox;
  std::unique_ptr<device::GpsReader> reader;
  EXPECT_TRUE(FAILED(device::GpsReader::open({"127.0.0.1", port}, inbox.callbacks(), reader)));
  EXPECT_EQ(reader, nullptr);
}

}  // namespace
