// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ThemeColours.h"

#include "Platform/ui/Contrast.h"
#include "Platform/ui/Screen.h"

namespace {

using Scheme = ThemeColours::Scheme;

// Schemes 1 to 6: name, age, text, selected background, selected text, background, mention
// background.
// Every text keeps 4.5:1 contrast against the backgrounds it is drawn on, a row's bold name 3:1.
constexpr std::array<Scheme, ThemeColours::kSchemes - 1> kFixedSchemes = {{
    {rgb(255, 255, 255), rgb(90, 162, 0), rgb(192, 192, 192), rgb(74, 133, 0), rgb(255, 255, 255),
     rgb(0, 0, 0), rgb(40, 40, 40)},
    {rgb(180, 76, 0), rgb(135, 57, 0), rgb(0, 0, 0), rgb(198, 83, 0), rgb(255, 255, 255),
     rgb(105, 210, 231), rgb(224, 228, 204)},
    {rgb(145, 204, 173), rgb(226, 242, 198), rgb(255, 255, 255), rgb(226, 242, 198),
     rgb(55, 98, 102), rgb(55, 98, 102), rgb(72, 86, 78)},
    {rgb(142, 40, 0), rgb(51, 100, 74), rgb(0, 0, 0), rgb(142, 40, 0), rgb(255, 255, 255),
     rgb(255, 240, 165), rgb(255, 200, 120)},
    {rgb(62, 96, 111), rgb(25, 52, 65), rgb(0, 0, 0), rgb(62, 96, 111), rgb(252, 255, 245),
     rgb(209, 219, 189), rgb(170, 190, 178)},
    {rgb(64, 65, 30), rgb(44, 45, 26), rgb(0, 0, 0), rgb(192, 48, 0), rgb(255, 255, 255),
     rgb(180, 175, 145), rgb(150, 148, 108)},
}};

// The window layer has no caption colour of its own; names take the highlight colour, which the
// desktop's title bars use as well. A desktop's palette need not keep the contrast of the fixed
// schemes (Fusion's white on its highlight is 3.7:1), so each text is moved as far as it must be.
Scheme makeSystemScheme() {
  Scheme s = {
      ui::systemColour(ui::COLOR_HIGHLIGHT),     ui::systemColour(ui::COLOR_GRAYTEXT),
      ui::systemColour(ui::COLOR_WINDOWTEXT),    ui::systemColour(ui::COLOR_HIGHLIGHT),
      ui::systemColour(ui::COLOR_HIGHLIGHTTEXT), ui::systemColour(ui::COLOR_WINDOW),
      ui::systemColour(ui::COLOR_BTNFACE),
  };
  using T = ThemeColours;
  const auto backgrounds = {s[T::kBackground], s[T::kMentionBackground]};
  s[T::kSelectedBackground] =
      ui::readableOn(s[T::kSelectedBackground], {s[T::kSelectedText]}, ui::kBodyTextContrast);
  s[T::kName] = ui::readableOn(s[T::kName], backgrounds, ui::kTitleContrast);
  s[T::kAge] = ui::readableOn(s[T::kAge], backgrounds, ui::kBodyTextContrast);
  s[T::kText] = ui::readableOn(s[T::kText], backgrounds, ui::kBodyTextContrast);
  return s;
}

const Scheme& systemScheme() {
  static const Scheme scheme = makeSystemScheme();
  return scheme;
}

}  // namespace

Colour ThemeColours::greyText(std::int32_t theme) {
  const Scheme& s = scheme(theme);
  return ui::readableOn(ui::systemColour(ui::COLOR_GRAYTEXT),
                        {s[kBackground], s[kMentionBackground]}, ui::kBodyTextContrast);
}

const ThemeColours::Scheme& ThemeColours::scheme(std::int32_t theme) {
  if (theme < 1 || theme >= kSchemes) return systemScheme();
  return kFixedSchemes[theme - 1];
}
