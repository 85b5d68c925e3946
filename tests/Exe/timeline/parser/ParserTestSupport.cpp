// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParserTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "Platform/base/Text.h"
#include "Platform/clock/AutomationDate.h"
#include "Platform/xml/SaxReader.h"

namespace parsertest {
namespace {

// Local time is UTC for every case of these suites.
const bool utcZone = [] {
  setenv("TZ", "UTC", 1);
  tzset();
  return true;
}();

}  // namespace

std::string fixturePath(std::string_view relative) {
  return std::string(QUORBIT_FIXTURES_DIR) + "/" + std::string(relative);
}

std::string readFixture(std::string_view relative) {
  // A file that can't be opened gives an empty string, not an error.
  std::ifstream in(fixturePath(relative), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

HRESULT parse(XmlContentHandler& handler, std::string_view document) {
  return handler.parseBuffer(document.data(), document.size());
}

HRESULT parseInPieces(XmlContentHandler& handler, std::string_view document) {
  auto reader = sax::SaxReader::create();
  reader->setContentHandler(&handler);
  HRESULT hr = reader->beginParse();
  std::size_t piece = 5;
  for (std::size_t at = 0; SUCCEEDED(hr) && at < document.size(); at += piece) {
    // Starting from 5 makes the first piece 1 byte; a 4-byte document goes out as 1, 2 and 1, the
    // last cut to what remains.
    piece = piece % 5 + 1;
    hr = reader->parsePiece(document.data() + at, std::min(piece, document.size() - at));
  }
  // Called after a failed piece too, but the first failure is the one returned.
  HRESULT finished = reader->finishParse();
  return FAILED(hr) ? hr : finished;
}

std::string dateText(const DateTime& date) {
  wallclock::CalendarFields f;
  if (!date.valid() || !wallclock::fromAutomationDate(date.value, f)) return "invalid";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day,
                f.hour, f.minute, f.second);
  return buffer;
}

std::string utf8(std::u16string_view value) { return text::toUtf8(value); }

}  // namespace parsertest
