// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ThemeColours.h"

#include "Platform/ui/Screen.h"

namespace {

using Scheme = ThemeColours::Scheme;

// Schemes 1 to 6: name, age, text, selected background, selected text, background, mention
// background.
constexpr std::array<Scheme, ThemeColours::kSchemes - 1> kFixedSchemes = {{
    {rgb(255, 255, 255), rgb(90, 162, 0), rgb(192, 192, 192), rgb(90, 162, 0), rgb(255, 255, 255),
     rgb(0, 0, 0), rgb(96, 96, 96)},
    {rgb(250, 105, 0), rgb(250, 105, 0), rgb(0, 0, 0), rgb(250, 105, 0), rgb(255, 255, 255),
     rgb(105, 210, 231), rgb(224, 228, 204)},
    {rgb(145, 204, 173), rgb(226, 242, 198), rgb(255, 255, 255), rgb(226, 242, 198),
     rgb(55, 98, 102), rgb(55, 98, 102), rgb(98, 115, 105)},
    {rgb(142, 40, 0), rgb(70, 137, 102), rgb(0, 0, 0), rgb(142, 40, 0), rgb(255, 255, 255),
     rgb(255, 240, 165), rgb(255, 176, 59)},
    {rgb(62, 96, 111), rgb(25, 52, 65), rgb(0, 0, 0), rgb(62, 96, 111), rgb(252, 255, 245),
     rgb(209, 219, 189), rgb(145, 170, 157)},
    {rgb(64, 65, 30), rgb(50, 51, 29), rgb(0, 0, 0), rgb(192, 48, 0), rgb(255, 255, 255),
     rgb(180, 175, 145), rgb(120, 119, 70)},
}};

// The window layer has no caption colour of its own; names take the highlight colour, which the
// desktop's title bars use as well.
const Scheme& systemScheme() {
  static const Scheme scheme = {
      ui::systemColour(ui::COLOR_HIGHLIGHT),     ui::systemColour(ui::COLOR_GRAYTEXT),
      ui::systemColour(ui::COLOR_WINDOWTEXT),    ui::systemColour(ui::COLOR_HIGHLIGHT),
      ui::systemColour(ui::COLOR_HIGHLIGHTTEXT), ui::systemColour(ui::COLOR_WINDOW),
      ui::systemColour(ui::COLOR_BTNFACE),
  };
  return scheme;
}

}  // namespace

const ThemeColours::Scheme& ThemeColours::scheme(std::int32_t theme) {
  if (theme < 1 || theme >= kSchemes) return systemScheme();
  return kFixedSchemes[theme - 1];
}
