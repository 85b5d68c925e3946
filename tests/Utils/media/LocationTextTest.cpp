// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Utils/media/GeocodeReply.h"
#include "Utils/media/LatLongText.h"

namespace {

TEST(IsLatLongText, ToldFromPlaceNames) {
  struct Case {
    std::u16string_view text;
    bool position;
  };
  const Case cases[] = {
      {u"52.520008,13.404954", true},
      {u"-33.9,-70.6", true},
      {u"1,2,3", true},
      {u",-.", true},  // a loose test: only the characters count
      {u"52.5 13.4", false},
      {u"52.5;13.4", false},
      {u"52.5", false},
      {u"Berlin, Germany", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(media::IsLatLongText(c.text), c.position)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST(GeocodeReply, BothFormsAndTheirFailures) {
  struct Case {
    std::u16string_view reply;
    HRESULT result;
    std::u16string_view text;
  };
  const Case cases[] = {
      {u"200,8,52.520008,13.404954", S_OK, u"52.520008,13.404954"},
      {u"200,8,\"Unter den Linden 1, 10117 Berlin\"", S_OK, u"Unter den Linden 1, 10117 Berlin"},
      {u"200,8,\"no closing quote", S_OK, u"no closing quote"},
      // No comma after the accuracy: everything after the status field.
      {u"200,8", S_OK, u"8"},
      {u"200", S_OK, u""},
      {u"200,8,\"", E_INVALIDARG, u""},
      // The status must stand at the very beginning.
      {u"1200,8,52.5,13.4", E_FAIL, u""},
      {u"602,0,0,0", E_FAIL, u""},
      {u"<html>error</html>", E_FAIL, u""},
      {u"", E_FAIL, u""},
  };
  for (const Case& c : cases) {
    // The text starts filled, so the failing rows show that readGeocodeReply empties it: after
    // "602,0,0,0" it has to be empty, not "stale".
    std::u16string text = u"stale";
    EXPECT_EQ(media::readGeocodeReply(c.reply, text), c.result)
        << std::string(c.reply.begin(), c.reply.end());
    EXPECT_EQ(text, c.text) << std::string(c.reply.begin(), c.reply.end());
  }
}

}  // namespace
