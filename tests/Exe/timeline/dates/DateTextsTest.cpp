// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/timeline/DateTexts.h"
#include "Platform/base/Text.h"
#include "Platform/clock/SystemClock.h"
#include "Platform/res/Resources.h"
#include "tests/Platform/clock/EnvironmentScope.h"

namespace {

// A DateTime counts in days, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400;

TEST(DateText, LocalDateWithAndWithoutTime) {
  EnvironmentScope all("LC_ALL", "C");
  const DateTime date = dateTimeFromFields(2026, 12, 2, 14, 5, 59);
  EXPECT_EQ(u"12/02/26", dateText(date, 0));
  // The 59 seconds are dropped, not rounded up to 14:06.
  EXPECT_EQ(u"12/02/26 14:05", dateText(date, 1));
}

TEST(DateText, InvalidDateGivesNoText) {
  EXPECT_EQ(u"", dateText(DateTime{}, 0));
  EXPECT_EQ(u"", dateText(DateTime{}, 1));
  EXPECT_EQ(u"", dateText(DateTime{46378.5, 1}, 0));
  // Valid status, but a value no calendar date matches.
  EXPECT_EQ(u"", dateText(DateTime{5e6, 0}, 1));
}

class AgeText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc")); }
  static void TearDownTestSuite() { res::unload(); }

  void SetUp() override {
    // The clock has to stop before now_ is read. The 10:00 given here is UTC, so now_ holds 12:00,
    // Berlin summer time.
    wallclock::setTestNow(CalendarFields{2026, 7, 1, 10, 0, 0});
    now_ = dateTimeNowLocal();
  }
  void TearDown() override { wallclock::setTestNow(std::nullopt); }

  DateTime secondsAgo(double seconds) const { return DateTime{now_.value - seconds * kSecond, 0}; }

  static std::u16string expected(int id, std::int64_t n) {
    return text::formatted(res::string(id), {n});
  }

  EnvironmentScope tz_{"TZ", "Europe/Berlin"};
  DateTime now_;
};

TEST_F(AgeText, BundleHoldsTheThreeTexts) {
  for (int id : {155, 156, 157}) EXPECT_NE(u"", expected(id, 1)) << id;
}

TEST_F(AgeText, HoursMinutesOrSeconds) {
  // The age is rounded to whole seconds first and then cut down to the largest unit that fits:
  // 59.6 seconds become 60 and so 1 minute, while 7199 seconds are still 1 hour.
  const struct {
    double ago;
    int id;
    std::int64_t n;
  } kCases[] = {
      {0.6, 157, 1},
      {1, 157, 1},
      {59, 157, 59},
      {59.4, 157, 59},
      {59.6, 156, 1},
      {60, 156, 1},
      {119, 156, 1},
      {3599, 156, 59},
      {3600, 155, 1},
      {7199, 155, 1},
      {23 * 3600 + 59 * 60, 155, 23},
      {86399, 155, 23},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(expected(c.id, c.n), ageText(secondsAgo(c.ago))) << c.ago;
  }
}

TEST_F(AgeText, EmptyForADayOrMoreTheFutureAndUnderHalfASecond) {
  // 86399 seconds still give 23 hours above, but 86400 give no text. At the other end 0.4 seconds
  // round to 0, which gives none either.
  for (double ago : {86400.0, 86400.0 * 400, 0.0, 0.4, -0.4, -1.0, -5000.0}) {
    EXPECT_EQ(u"", ageText(secondsAgo(ago))) << ago;
  }
  EXPECT_EQ(u"", ageText(DateTime{}));
}

}  // namespace
