// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error text of a service's refusal: the answer "<hash><error>TEXT</error>...</hash>" that
// comes with a failing status.
#include <optional>
#include <string>
#include <string_view>

// TEXT with its surrounding white space removed; none when the document is not well-formed, has
// another root than <hash>, or no <error> under it, or only white space there.
std::optional<std::u16string> ParseErrorText(std::string_view document);
