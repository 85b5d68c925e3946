// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every colour scheme can be read against what it is drawn on: 4.5:1 for body text,
// 3:1 for a row's bold name, in the fixed schemes and in the one made from the desktop's palette.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Exe/views/ThemeColours.h"
#include "Platform/ui/Contrast.h"
#include "Platform/ui/Screen.h"

namespace {

using T = ThemeColours;

std::string hex(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
  return text;
}

void expectReadable(Colour text, Colour background, double ratio, const std::string& what) {
  EXPECT_GE(ui::contrastRatio(text, background), ratio)
      << what << ": " << hex(text) << " on " << hex(background);
}

TEST(ThemeContrast, EveryTextOfEverySchemeIsReadable) {
  for (int theme = 0; theme < T::kSchemes; ++theme) {
    const T::Scheme& s = T::scheme(theme);
    const std::string scheme = "scheme " + std::to_string(theme) + " ";
    for (Colour background : {s[T::kBackground], s[T::kMentionBackground]}) {
      expectReadable(s[T::kName], background, ui::kTitleContrast, scheme + "name");
      expectReadable(s[T::kAge], background, ui::kBodyTextContrast, scheme + "age");
      expectReadable(s[T::kText], background, ui::kBodyTextContrast, scheme + "text");
      expectReadable(T::greyText(theme), background, ui::kBodyTextContrast, scheme + "grey text");
    }
    expectReadable(s[T::kSelectedText], s[T::kSelectedBackground], ui::kBodyTextContrast,
                   scheme + "selected row");
  }
}

// Hints and secondary lines of dialogs and lists.
TEST(ThemeContrast, GreyTextIsReadableOnTheWindowsBackgrounds) {
  const Colour grey = ui::systemColour(ui::COLOR_GRAYTEXT);
  for (int background : {ui::COLOR_WINDOW, ui::COLOR_BTNFACE}) {
    expectReadable(grey, ui::systemColour(background), ui::kBodyTextContrast, "grey text");
  }
}

TEST(Contrast, RatiosAndTheLeastChangeThatMakesTextReadable) {
  EXPECT_NEAR(ui::contrastRatio(rgb(0, 0, 0), rgb(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(ui::contrastRatio(rgb(9, 99, 199), rgb(9, 99, 199)), 1.0, 1e-9);
  // The pale grey this check was written for.
  EXPECT_NEAR(ui::contrastRatio(rgb(0xC2, 0xC2, 0xC2), rgb(0xEF, 0xEF, 0xEF)), 1.55, 0.01);

  const Colour paleGrey = rgb(0xC2, 0xC2, 0xC2);
  const Colour made = ui::readableOn(paleGrey, {rgb(0xEF, 0xEF, 0xEF), rgb(255, 255, 255)}, 4.5);
  EXPECT_GE(ui::contrastRatio(made, rgb(0xEF, 0xEF, 0xEF)), 4.5);
  EXPECT_LT(ui::contrastRatio(made, rgb(0xEF, 0xEF, 0xEF)), 5.5) << "darker than needed";
  EXPECT_EQ(redOf(made), blueOf(made)) << "still a grey";
  // On a dark background the same grey is lightened instead.
  EXPECT_GE(ui::contrastRatio(ui::readableOn(rgb(90, 90, 90), {rgb(0, 0, 0)}, 4.5), rgb(0, 0, 0)),
            4.5);
  // A readable colour is kept as it is.
  EXPECT_EQ(ui::readableOn(rgb(0, 0, 0), {rgb(255, 255, 255)}, 4.5), rgb(0, 0, 0));
  // Between a black and a white background nothing reaches 7:1; the better end is given.
  const Colour between = ui::readableOn(rgb(128, 128, 128), {rgb(0, 0, 0), rgb(255, 255, 255)}, 7);
  EXPECT_TRUE(between == rgb(0, 0, 0) || between == rgb(255, 255, 255));
}

}  // namespace
