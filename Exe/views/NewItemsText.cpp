// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/NewItemsText.h"

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"

namespace {

constexpr int kNewStatusesString = 1070;
constexpr int kNewMentionsString = 1071;
constexpr int kNewMessagesString = 1072;
constexpr int kNewFollowersString = 1140;

void addLine(std::u16string& text, int stringId, std::int32_t count) {
  if (count <= 0) return;
  // The break goes before a line, never after: counts 3, 0, 1 give two lines with one break
  // between them.
  if (!text.empty()) text += u'\n';
  text += text::formatted(res::string(stringId), {static_cast<std::int64_t>(count)});
}

}  // namespace

std::u16string NewItemsText(const NewItemCounts& counts) {
  std::u16string text;
  addLine(text, kNewStatusesString, counts.statuses);
  addLine(text, kNewMentionsString, counts.mentions);
  addLine(text, kNewMessagesString, counts.messages);
  addLine(text, kNewFollowersString, counts.followers);
  return text;
}
