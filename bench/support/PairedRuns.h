// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every paired benchmark does: the measured code and its anchor run in turn within each
// iteration, swapping which goes first, and the medians of their figures (and of the pairs'
// ratios) are what is reported, so that both see the same machine.
#include <algorithm>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs ours and anchor, in the order oursFirst gives, and flips it for the next pair.
template <typename Ours, typename Anchor>
void takeTurns(bool& oursFirst, Ours&& ours, Anchor&& anchor) {
  if (oursFirst) {
    ours();
    anchor();
  } else {
    anchor();
    ours();
  }
  oursFirst = !oursFirst;
}

}  // namespace bench
