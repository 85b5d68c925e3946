// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/ResponseText.h"

#include "Platform/base/Text.h"

void restoreAngleBrackets(std::u16string& text) {
  text::replaceAll(text, u"&lt;", u"<");
  text::replaceAll(text, u"&gt;", u">");
}

std::u16string sourceName(std::u16string_view source) {
  if (!text::contains(source, u"<a href")) return std::u16string(source);
  std::u16string_view rest = source;
  // For "<a href=x>Web</a>" this leaves "Web</a>", and the cut at the next "<" gives "Web".
  if (const std::size_t tagEnd = rest.find(u'>'); tagEnd != std::u16string_view::npos) {
    rest.remove_prefix(tagEnd + 1);
  }
  const std::size_t next = rest.find(u'<');
  if (next == std::u16string_view::npos) return {};
  return std::u16string(rest.substr(0, next));
}
