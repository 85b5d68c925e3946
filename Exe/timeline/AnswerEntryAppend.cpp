// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/AnswerEntryAppend.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace {

// A cache file larger than this is left alone rather than read into memory.
constexpr std::uintmax_t kMaxAnswerBytes = 64 * 1024 * 1024;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Just past the root element's start tag, skipping the declaration, comments and a doctype;
// npos for no root or one written as an empty element.
std::size_t rootContentBegin(std::string_view text) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    if (at + 1 >= text.size()) return std::string_view::npos;
    if (text[at + 1] == '?' || text[at + 1] == '!') {
      const std::string_view trail = text.substr(at, 4) == "<!--" ? "-->" : ">";
      const std::size_t end = text.find(trail, at + 1);
      if (end == std::string_view::npos) return end;
      at = end + trail.size();
      continue;
    }
    char quote = 0;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
      const char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return text[i - 1] == '/' ? std::string_view::npos : i + 1;
      }
    }
    return std::string_view::npos;
  }
  return std::string_view::npos;
}

// Where the root's end tag begins (the last end tag of the document); npos for none.
std::size_t rootEndTag(std::string_view text, std::size_t contentBegin) {
  const std::size_t at = text.rfind("</");
  return at == std::string_view::npos || at < contentBegin ? std::string_view::npos : at;
}

std::optional<std::string> readAnswer(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxAnswerBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

bool AppendAnswerText(std::string& answer, std::string_view older) {
  const std::size_t olderBegin = rootContentBegin(older);
  if (olderBegin == std::string_view::npos) return false;
  const std::size_t olderEnd = rootEndTag(older, olderBegin);
  const std::size_t begin = rootContentBegin(answer);
  if (olderEnd == std::string_view::npos || begin == std::string_view::npos) return false;
  std::size_t insertAt = rootEndTag(answer, begin);
  if (insertAt == std::string_view::npos) return false;
  // The page goes right after the last entry; the line break before the root's end tag stays.
  while (insertAt > begin && isSpace(answer[insertAt - 1])) --insertAt;
  std::string_view entries = older.substr(olderBegin, olderEnd - olderBegin);
  while (!entries.empty() && isSpace(entries.back())) entries.remove_suffix(1);
  answer.insert(insertAt, entries);
  return true;
}

HRESULT AppendAnswerEntries(std::u16string_view path, std::u16string_view olderPath) {
  namespace fs = std::filesystem;
  if (path.empty() || olderPath.empty()) return E_INVALIDARG;
  const fs::path file{std::u16string(path)};
  std::error_code error;
  if (!fs::exists(file, error)) return S_FALSE;
  std::optional<std::string> answer = readAnswer(file);
  const std::optional<std::string> older = readAnswer(fs::path{std::u16string(olderPath)});
  if (!answer || !older || !AppendAnswerText(*answer, *older)) return E_FAIL;
  fs::path partial = file;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(answer->data(), static_cast<std::streamsize>(answer->size()));
    out.close();
    if (!out) {
      fs::remove(partial, error);
      return E_FAIL;
    }
  }
  fs::rename(partial, file, error);
  if (error) {
    fs::remove(partial, error);
    return E_FAIL;
  }
  return S_OK;
}
