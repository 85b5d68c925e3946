// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour schemes of the timeline list, chosen by the Theme setting. Scheme 0 follows the
// system's colours (read once, at the first use); schemes 1 to 6 are fixed.
#include <array>
#include <cstdint>

#include "Platform/ui/Geometry.h"

class ThemeColours {
 public:
  // The roles of a scheme's seven colours, in table order.
  enum Role : int {
    kName = 0,  // name text of an unselected row
    kAge = 1,   // age text of an unselected row
    kText = 2,  // status text of an unselected row; the list's empty text
    kSelectedBackground = 3,
    kSelectedText = 4,       // all three texts of the selected row
    kBackground = 5,         // unselected rows and the list
    kMentionBackground = 6,  // an unselected row that mentions the signed-in user
  };
  static constexpr int kSchemes = 7;
  static constexpr int kRoles = 7;
  using Scheme = std::array<Colour, kRoles>;

  ThemeColours() = delete;

  // The scheme of theme; a theme outside 0 to 6 gets scheme 0.
  static const Scheme& scheme(std::int32_t theme);
  static Colour colour(std::int32_t theme, Role role) { return scheme(theme)[role]; }
  // The system's grey text (the server's activity notices) made readable on the scheme's row
  // backgrounds, light or dark.
  static Colour greyText(std::int32_t theme);
};
