// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogTest, AddressesLoseTheirQueryValuesAndUserInformation) {
  const struct {
    const char* address;
    const char* logged;
  } cases[] = {
      {"http://h:8080/statuses/friends_timeline.xml", "http://h:8080/statuses/friends_timeline.xml"},
      {"http://h/t.xml?since_id=12&count=20", "http://h/t.xml?since_id=\u2026&count=\u2026"},
      {"https://u:pw@h/p?q=secret", "https://\u2026@h/p?q=\u2026"},
      {"http://h/p?flag&x=", "http://h/p?flag&x=\u2026"},
      {"http://h/p?q=a#frag", "http://h/p?q=\u2026"},
      {"/relative?q=1", "/relative?q=\u2026"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(logging::redactedAddress(c.address), c.logged) << c.address;
  }
}

// One line per event, with its subsystem; details only when verbose; a message's own line breaks
// cannot forge a second line.
TEST(LogTest, LinesAndVerbosity) {
  logging::setVerbose(false);
  ::testing::internal::CaptureStderr();
  logging::warn("http", "GET x failed\nQuorbit: fake: line");
  logging::detail("timer", "armed");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Quorbit: http: GET x failed Quorbit: fake: line\n");
  logging::setVerbose(true);
  ::testing::internal::CaptureStderr();
  logging::detail("timer", "armed");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Quorbit: timer: armed\n");
  logging::setVerbose(false);
}

}  // namespace
