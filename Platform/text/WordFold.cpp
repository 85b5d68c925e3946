// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/text/WordFold.h"

#include <QChar>
#include <QString>

namespace text {
namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

// Decomposed so that an accent becomes a mark of its own, which is then left out.
std::u16string fold(const QString& word) {
  const QString decomposed = word.normalized(QString::NormalizationForm_KD).toCaseFolded();
  std::u16string out;
  out.reserve(static_cast<std::size_t>(decomposed.size()));
  for (QChar c : decomposed) {
    if (!c.isMark()) out.push_back(c.unicode());
  }
  return out;
}

}  // namespace

std::vector<FoldedWord> foldedWords(std::u16string_view text) {
  const QString whole = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  std::vector<FoldedWord> words;
  qsizetype i = 0;
  while (i < whole.size()) {
    if (!isWordChar(whole[i])) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < whole.size() && (isWordChar(whole[i]) || whole[i].isSurrogate())) ++i;
    FoldedWord word{fold(whole.mid(start, i - start)), start > 0 && whole[start - 1] == u'#'};
    if (!word.word.empty()) words.push_back(std::move(word));
  }
  return words;
}

std::u16string foldedPhrase(std::u16string_view text) {
  std::u16string phrase;
  for (const FoldedWord& word : foldedWords(text)) {
    if (!phrase.empty()) phrase.push_back(u' ');
    phrase += word.word;
  }
  return phrase;
}

}  // namespace text
