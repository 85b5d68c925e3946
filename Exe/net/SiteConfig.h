// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a GNU social server's site configuration ("statusnet/config.xml" below the API base) tells
// the client: the text limit, the number in <config><site><textlimit> (0 is a server without a
// limit), and whether it takes uploads itself, <config><attachments><uploads>.
#include <cstdint>
#include <optional>
#include <string_view>

// The limit the document gives; none when it is not well-formed or has no usable number there.
std::optional<std::int32_t> ParseSiteTextLimit(std::string_view document);

// True only where the document says "true" there.
bool ParseSiteUploads(std::string_view document);
