// SPDX-License-Identifier: GPL-3.0-or-later
// The service's readers of numbers (Service/Numbers.h), and the command line and positions that
// read with them.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "Service/Gazetteer.h"
#include "Service/Numbers.h"
#include "Service/ServiceOptions.h"

namespace quorbit::service {
namespace {

TEST(Numbers, IntInRange) {
  struct Case {
    const char* text;
    int low, high;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"0", 0, 65535, 0},
      {"65535", 0, 65535, 65535},
      {"8180", 0, 65535, 8180},
      {"007", 0, 65535, 7},  // leading zeros are digits like any other
      // Out of the range, on either side.
      {"65536", 0, 65535, std::nullopt},
      {"19", 20, 20000, std::nullopt},
      {"20001", 20, 20000, std::nullopt},
      // The sign: a minus is read (and then has to be in range), a plus is no digit.
      {"-1", 0, 65535, std::nullopt},
      {"-5", -10, 10, -5},
      {"-0", 0, 10, 0},
      {"+5", 0, 10, std::nullopt},
      {"-", -10, 10, std::nullopt},
      // Anything around the digits.
      {"5x", 0, 10, std::nullopt},
      {"5 ", 0, 10, std::nullopt},
      {" 5", 0, 10, std::nullopt},
      {"5.0", 0, 10, std::nullopt},
      {"1e3", 0, 10000, std::nullopt},
      {"0x10", 0, 100, std::nullopt},
      {"", 0, 10, std::nullopt},
      {"x", 0, 10, std::nullopt},
      // Beyond int, even where the range would take it.
      {"2147483647", 0, INT_MAX, INT_MAX},
      {"2147483648", 0, INT_MAX, std::nullopt},
      {"-2147483648", INT_MIN, 0, INT_MIN},
      {"-2147483649", INT_MIN, 0, std::nullopt},
      {"99999999999999999999", INT_MIN, INT_MAX, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseIntInRange(c.text, c.low, c.high), c.value);
  }
  // Only the text given is read, not what lies after it.
  const std::string text = "123456";
  EXPECT_EQ(parseIntInRange(std::string_view(text).substr(0, 3), 0, 1000), 123);
}

TEST(Numbers, Degrees) {
  struct Case {
    std::string text;
    double limit;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"52.520008", 90, 52.520008},
      {"-122.419416", 180, -122.419416},
      {"90", 90, 90.0},
      {"-90", 90, -90.0},
      {"180", 180, 180.0},
      {"0", 90, 0.0},
      // Beyond the limit.
      {"90.000001", 90, std::nullopt},
      {"-90.5", 90, std::nullopt},
      {"180.5", 180, std::nullopt},
      {"100", 90, std::nullopt},
      // The forms strtod reads: a plus sign, an exponent, leading blanks, hexadecimal.
      {"+45", 90, 45.0},
      {"1e1", 90, 10.0},
      {" 45", 90, 45.0},
      {"0x1p4", 90, 16.0},
      // Anything after the number.
      {"45abc", 90, std::nullopt},
      {"45 ", 90, std::nullopt},
      {"45,", 90, std::nullopt},
      {"", 90, std::nullopt},
      {"-", 90, std::nullopt},
      // No number, or none that fits a double.
      {"nan", 90, std::nullopt},
      {"inf", 180, std::nullopt},
      {"-infinity", 180, std::nullopt},
      {"1e400", 180, std::nullopt},
      // At most 32 characters.
      {"1." + std::string(30, '0'), 90, 1.0},
      {"1." + std::string(31, '0'), 90, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseDegrees(c.text, c.limit), c.value);
  }
}

// A position is both halves or nothing.
TEST(Numbers, Positions) {
  EXPECT_EQ(Gazetteer::parsePosition("52.52,13.405"), std::make_pair(52.52, 13.405));
  EXPECT_EQ(Gazetteer::parsePosition("-33.9,151.2"), std::make_pair(-33.9, 151.2));
  EXPECT_FALSE(Gazetteer::parsePosition("91,13"));
  EXPECT_FALSE(Gazetteer::parsePosition("52,181"));
  EXPECT_FALSE(Gazetteer::parsePosition("52.52;13.405"));
  EXPECT_FALSE(Gazetteer::parsePosition("52.52,13.405,red"));
  EXPECT_FALSE(Gazetteer::parsePosition(",13"));
}

TEST(Numbers, ServiceOptionsInTheirRanges) {
  struct Case {
    std::vector<const char*> args;
    std::string error;  // empty: read
    int port = 0, statuses = 0, readers = 0;  // what was read, when read
  };
  const Case cases[] = {
      {{}, "", 8180, 150, 25},
      {{"--port", "0", "--statuses", "20", "--readers", "25"}, "", 0, 20, 25},
      {{"--port", "65535", "--statuses", "20000", "--readers", "1000"}, "", 65535, 20000, 1000},
      {{"--port", "65536"}, "--port needs a number from 0 to 65535"},
      {{"--port", "-1"}, "--port needs a number from 0 to 65535"},
      {{"--port", "+80"}, "--port needs a number from 0 to 65535"},
      {{"--port", "80x"}, "--port needs a number from 0 to 65535"},
      {{"--port", ""}, "--port needs a number from 0 to 65535"},
      {{"--port", "4294967376"}, "--port needs a number from 0 to 65535"},  // 80 + 2^32
      {{"--port"}, "--port needs a value"},
      {{"--statuses", "19"}, "--statuses needs a number from 20 to 20000"},
      {{"--statuses", "20001"}, "--statuses needs a number from 20 to 20000"},
      {{"--statuses", "150 "}, "--statuses needs a number from 20 to 20000"},
      {{"--readers", "24"}, "--readers needs a number from 25 to 1000"},
      {{"--readers", "1001"}, "--readers needs a number from 25 to 1000"},
      {{"--readers", "1e2"}, "--readers needs a number from 25 to 1000"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"quorbit-service"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string trace;
    for (const char* arg : c.args) trace += std::string(arg) + " ";
    SCOPED_TRACE(trace);
    ServiceOptions options;
    std::string error;
    const bool read =
        parseServiceOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    EXPECT_EQ(read, c.error.empty());
    EXPECT_EQ(error, c.error);
    if (read) {
      EXPECT_EQ(options.port, c.port);
      EXPECT_EQ(options.statuses, c.statuses);
      EXPECT_EQ(options.readers, c.readers);
    }
  }
}

}  // namespace
}  // namespace quorbit::service
