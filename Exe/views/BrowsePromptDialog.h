// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks for the key of a tag, group or search timeline: one edit, titled and explained for the
// kind. OK stays greyed while the text is no key of that kind (Exe/timeline/TimelineKey.h), and
// ends the dialog with the key in the form the timeline is asked with.
#include <string>

#include "Exe/timeline/TimelineKind.h"
#include "Shared/ui/DialogBase.h"

class BrowsePromptDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 468;
  static constexpr int kMenuBarId = 407;  // OK and Cancel
  static constexpr int kTitleLabel = 620;
  static constexpr int kNoteLabel = 621;
  static constexpr int kKeyEdit = 651;

  explicit BrowsePromptDialog(TimelineKind kind);
  // The key after OK.
  const std::u16string& key() const { return key_; }

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnSize(int width, int height) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;
  void UpdateOkKey();

  TimelineKind kind_;
  std::u16string key_;
};

// Runs the prompt over owner; S_OK with the key, S_FALSE when cancelled.
HRESULT PromptTimelineKey(WindowHandle owner, TimelineKind kind, std::u16string& outKey);
