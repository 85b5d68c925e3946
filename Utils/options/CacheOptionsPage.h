// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cache page: shows the cache folder and empties it on request. The emptying takes effect at
// once; OK and Done only close the page.
#include <string>
#include <string_view>

#include "Utils/options/OptionPage.h"

class CacheOptionsPage : public OptionPage {
 public:
  static constexpr int kTemplateId = 462;
  static constexpr int kTitleString = 244;
  static constexpr int kMenuBarId = 413;
  static constexpr int kEmptyCommand = 1000;
  static constexpr int kFolderLabel = kSecondLabel;
  static constexpr int kNoteLabel = kThirdLabel;
  static constexpr int kEmptiedString = 321;
  static constexpr int kFailedString = 226;

  explicit CacheOptionsPage(std::u16string_view folder);

 private:
  bool OnInit() override;
  void OnOk() override;
  bool StaticTextColour(int controlId, Colour& colour) const override;
  void EmptyCache();

  std::u16string folder_;
};
