// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/timeline/PositionText.h"

namespace {

TEST(PositionTextTest, APositionIsShownAsOneAndAPlaceAsItIs) {
  const struct {
    std::u16string_view location;
    std::optional<std::u16string> shown;
  } cases[] = {
      {u"52.520008,13.404954", u"52.520008° N, 13.404954° E"},
      {u"iPhone: 52.520008,13.404954", u"52.520008° N, 13.404954° E"},
      {u"ÜT: -33.8688, -151.2093", u"33.8688° S, 151.2093° W"},
      {u"Berlin, Germany", std::nullopt},
      {u"91.0,13.4", std::nullopt},      // beyond the pole
      {u"52.5,180.5", std::nullopt},     // beyond the date line
      {u"1.2.3,4", std::nullopt},
      {u"-,4", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PositionText(c.location), c.shown);
  }
}

}  // namespace
