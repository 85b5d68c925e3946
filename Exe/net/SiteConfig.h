// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text limit in a GNU social server's site configuration ("statusnet/config.xml" below the API
// base): the number in <config><site><textlimit>. 0 is a server without a limit.
#include <cstdint>
#include <optional>
#include <string_view>

// The limit the document gives; none when it is not well-formed or has no usable number there.
std::optional<std::int32_t> ParseSiteTextLimit(std::string_view document);
