// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text taken apart into words that compare equal whatever their letter case or accents: "Café",
// "CAFE" and "cafe" give the same word. A word is a run of letters, digits, combining marks and
// underscores; everything else parts words. A word written straight after "#" is a hashtag.
#include <string>
#include <string_view>
#include <vector>

namespace text {

struct FoldedWord {
  std::u16string word;
  bool hashtag = false;
};

// The words of text in order, each folded (decomposed, accents dropped, case folded).
std::vector<FoldedWord> foldedWords(std::u16string_view text);
// One word or phrase folded the same way, its words joined by single spaces.
std::u16string foldedPhrase(std::u16string_view text);

}  // namespace text
