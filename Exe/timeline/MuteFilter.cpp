// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/MuteFilter.h"

#include <algorithm>

#include "Exe/timeline/StatusItem.h"
#include "Platform/base/Text.h"
#include "Platform/text/WordFold.h"

namespace {

std::vector<std::u16string> phraseWords(std::u16string_view phrase) {
  std::vector<std::u16string> words;
  for (text::FoldedWord& word : text::foldedWords(phrase)) words.push_back(std::move(word.word));
  return words;
}

bool containsIgnoreCase(const std::vector<std::u16string>& names, std::u16string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::u16string& held) { return text::equalsIgnoreCase(held, name); });
}

bool isNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

}  // namespace

bool mutedIn(const MuteFilter& filter, const StatusItem& status, TimelineKind kind,
             std::u16string_view timelineUser) {
  if (kind == TimelineKind::DMReceived || kind == TimelineKind::DMSent) return false;
  return filter.Mutes(status, kind == TimelineKind::UserTimeline ? timelineUser : u"");
}

std::u16string_view classicRetweetAuthor(std::u16string_view text) {
  constexpr std::u16string_view kPrefix = u"RT @";
  if (text.size() <= kPrefix.size() || text.substr(0, kPrefix.size()) != kPrefix) return {};
  std::size_t end = kPrefix.size();
  while (end < text.size() && isNameChar(text[end])) ++end;
  return text.substr(kPrefix.size(), end - kPrefix.size());
}

MuteFilter::MuteFilter(const Values& values, std::u16string self) : self_(std::move(self)) {
  users_ = values[static_cast<int>(MuteKind::User)];
  programs_ = values[static_cast<int>(MuteKind::Program)];
  for (const std::u16string& phrase : values[static_cast<int>(MuteKind::Word)]) {
    std::vector<std::u16string> words = phraseWords(phrase);
    if (!words.empty()) phrases_.push_back(std::move(words));
  }
  for (const std::u16string& tag : values[static_cast<int>(MuteKind::Hashtag)]) {
    std::u16string folded = text::foldedPhrase(tag);
    if (!folded.empty()) tags_.push_back(std::move(folded));
  }
}

bool MuteFilter::empty() const {
  return users_.empty() && phrases_.empty() && tags_.empty() && programs_.empty();
}

bool MuteFilter::Mutes(const StatusItem& status, std::u16string_view exemptUser) const {
  if (empty()) return false;
  const std::u16string& author = status.screenName();
  if (!self_.empty() && text::equalsIgnoreCase(author, self_)) return false;
  if (mutesUser(author, exemptUser)) return true;
  const std::u16string_view retweeted =
      status.retweetOf().empty() ? classicRetweetAuthor(status.text()) : status.retweetOf();
  if (!retweeted.empty() && mutesUser(retweeted, exemptUser)) return true;
  if (!status.source().empty() && containsIgnoreCase(programs_, status.source())) return true;
  return mutesText(status.text());
}

bool MuteFilter::mutesUser(std::u16string_view screenName, std::u16string_view exemptUser) const {
  if (screenName.empty()) return false;
  if (!exemptUser.empty() && text::equalsIgnoreCase(screenName, exemptUser)) return false;
  return containsIgnoreCase(users_, screenName);
}

// A phrase matches where its words follow one another in the text's words; a tag only where it is
// written as one.
bool MuteFilter::mutesText(std::u16string_view statusText) const {
  if (phrases_.empty() && tags_.empty()) return false;
  const std::vector<text::FoldedWord> words = text::foldedWords(statusText);
  for (const text::FoldedWord& word : words) {
    if (word.hashtag && std::find(tags_.begin(), tags_.end(), word.word) != tags_.end()) {
      return true;
    }
  }
  for (const std::vector<std::u16string>& phrase : phrases_) {
    if (phrase.size() > words.size()) continue;
    for (std::size_t start = 0; start + phrase.size() <= words.size(); ++start) {
      std::size_t i = 0;
      while (i < phrase.size() && words[start + i].word == phrase[i]) ++i;
      if (i == phrase.size()) return true;
    }
  }
  return false;
}
