// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of one element of a small answer, found by its path of local names from the root
// ({u"hash", u"error"} is <error> directly under the root <hash>).
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sax {

// The character data of the first element at path, as it stands (white space kept), at most
// maxChars characters of it; none when the document is not well-formed or has no such element.
std::optional<std::u16string> ElementTextAt(std::string_view document,
                                            std::initializer_list<std::u16string_view> path,
                                            std::size_t maxChars = std::u16string::npos);

// The character data of every element at path, in document order, each cut to maxChars; none
// when the document is not well-formed (an empty list when it has no such element).
std::optional<std::vector<std::u16string>> ElementTextsAt(
    std::string_view document, std::initializer_list<std::u16string_view> path,
    std::size_t maxChars = std::u16string::npos);

}  // namespace sax
