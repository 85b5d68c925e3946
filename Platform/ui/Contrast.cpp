// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr int kSteps = 64;

double linear(int channel) {
  const double v = channel / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(Colour c) {
  return 0.2126 * linear(redOf(c)) + 0.7152 * linear(greenOf(c)) + 0.0722 * linear(blueOf(c));
}

Colour mix(Colour from, Colour to, int step) {
  auto channel = [&](int a, int b) { return a + (b - a) * step / kSteps; };
  return rgb(channel(redOf(from), redOf(to)), channel(greenOf(from), greenOf(to)),
             channel(blueOf(from), blueOf(to)));
}

bool readable(Colour text, std::initializer_list<Colour> backgrounds, double ratio) {
  return std::all_of(backgrounds.begin(), backgrounds.end(),
                     [&](Colour background) { return contrastRatio(text, background) >= ratio; });
}

}  // namespace

double contrastRatio(Colour a, Colour b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour readableOn(Colour text, std::initializer_list<Colour> backgrounds, double ratio) {
  for (int step = 0; step <= kSteps; ++step) {
    for (Colour end : {rgb(0, 0, 0), rgb(255, 255, 255)}) {
      const Colour candidate = mix(text, end, step);
      if (readable(candidate, backgrounds, ratio)) return candidate;
    }
  }
  const Colour black = rgb(0, 0, 0);
  const Colour white = rgb(255, 255, 255);
  double darkest = 21.0;
  for (Colour background : backgrounds)
    darkest = std::min(darkest, contrastRatio(black, background));
  double lightest = 21.0;
  for (Colour background : backgrounds)
    lightest = std::min(lightest, contrastRatio(white, background));
  return darkest >= lightest ? black : white;
}

}  // namespace ui
