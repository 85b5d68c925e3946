// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/res/StringTable.h"

#include <charconv>

#include "Platform/base/Text.h"

namespace res {
namespace {

// The character an escape stands for, or 0 for an unknown escape.
char escaped(char c) {
  if (c == 'n') return '\n';
  if (c == 't') return '\t';
  return c == '\\' ? '\\' : '\0';
}

bool unescape(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out.push_back(in[i]);
      continue;
    }
    if (++i == in.size() || escaped(in[i]) == '\0') return false;
    out.push_back(escaped(in[i]));
  }
  return true;
}

// One non-comment line: "id<TAB>text".
bool parseLine(std::string_view line, StringMap& out) {
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos || tab == 0) return false;
  int id = 0;
  const char* first = line.data();
  const char* last = line.data() + tab;
  const auto [end, error] = std::from_chars(first, last, id);
  // from_chars stops at the first non-digit, so "12x" leaves end short of the tab and is refused,
  // as is a number too large for int.
  if (error != std::errc() || end != last || id < 0) return false;
  std::string bytes;
  if (!unescape(line.substr(tab + 1), bytes)) return false;
  // emplace reports false for an id already in the map.
  return out.emplace(id, text::fromUtf8(bytes)).second;
}

}  // namespace

bool parseStringTable(std::string_view utf8, StringMap& out) {
  out.clear();
  StringMap table;
  // Left in place, a byte order mark would stick to the first line and spoil its id or its '#'.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  while (!utf8.empty()) {
    const size_t newline = utf8.find('\n');
    std::string_view line = utf8.substr(0, newline);
    utf8 = newline == std::string_view::npos ? std::string_view() : utf8.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!parseLine(line, table)) return false;
  }
  out = std::move(table);
  return true;
}

}  // namespace res
