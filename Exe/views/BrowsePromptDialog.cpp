// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/BrowsePromptDialog.h"

#include "Exe/timeline/TimelineKey.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/Layout.h"

namespace {

struct PromptTexts {
  int title;
  int note;
};

PromptTexts textsOf(TimelineKind kind) {
  switch (kind) {
    case TimelineKind::Tag:
      return {1174, 1175};
    case TimelineKind::Group:
      return {1176, 1177};
    default:
      return {1178, 1179};
  }
}

}  // namespace

BrowsePromptDialog::BrowsePromptDialog(TimelineKind kind)
    : DialogBase({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .titleString = textsOf(kind).title,
                  .overrideBack = true,
                  .titleControls = {kTitleLabel}}),
      kind_(kind) {
  commands().Add({kKeyEdit, onNotification(EN_CHANGE, [this] { UpdateOkKey(); })});
}

bool BrowsePromptDialog::OnInit() {
  const WindowHandle edit = Control(kKeyEdit);
  if (!edit) return false;
  const PromptTexts texts = textsOf(kind_);
  ui::setText(Control(kTitleLabel), res::string(texts.title));
  ui::setText(Control(kNoteLabel), res::string(texts.note));
  // One more than a key may have, with a mark: longer text never becomes a key.
  ui::edit::setLimit(edit, static_cast<int>(kMaxTimelineKey + 1));
  UpdateOkKey();
  return true;
}

void BrowsePromptDialog::OnOk() {
  const std::optional<std::u16string> key = TimelineKeyOf(kind_, ControlText(kKeyEdit));
  if (!key) return;  // the dialog stays open
  key_ = *key;
  End(IDOK);
}

void BrowsePromptDialog::OnSize(int, int) {
  StretchAcross(window(), {kTitleLabel, kNoteLabel, kKeyEdit});
}

bool BrowsePromptDialog::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId != kNoteLabel) return false;
  colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  return true;
}

void BrowsePromptDialog::UpdateOkKey() {
  EnableSoftKey(IDOK, TimelineKeyOf(kind_, ControlText(kKeyEdit)).has_value());
}

HRESULT PromptTimelineKey(WindowHandle owner, TimelineKind kind, std::u16string& outKey) {
  outKey.clear();
  BrowsePromptDialog prompt(kind);
  const std::intptr_t result = prompt.Run(owner);
  if (result < 0) return E_FAIL;
  if (result != IDOK) return S_FALSE;
  outKey = prompt.key();
  return S_OK;
}
