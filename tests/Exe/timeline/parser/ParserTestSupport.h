// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the parser suites: fixtures, documents fed whole or in pieces, dates as text.
#include <string>
#include <string_view>

#include "Exe/timeline/DateTime.h"
#include "Exe/timeline/XmlContentHandler.h"

namespace parsertest {

// A file below the shared fixtures folder, e.g. "real/friends_timeline-1.xml".
std::string fixturePath(std::string_view relative);
std::string readFixture(std::string_view relative);

// Parses a document held in memory through the handler's own reader.
HRESULT parse(XmlContentHandler& handler, std::string_view document);
// Feeds the document through a reader in pieces of 1, 2, 3, 4, 5, 1, 2, ... bytes.
HRESULT parseInPieces(XmlContentHandler& handler, std::string_view document);

// "YYYY-MM-DD hh:mm:ss" of a valid date; "invalid" otherwise. The suites run with TZ=UTC, so a
// service date comes back as it was written.
std::string dateText(const DateTime& date);

std::string utf8(std::u16string_view text);

}  // namespace parsertest
