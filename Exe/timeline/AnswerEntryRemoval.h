// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Taking one entry out of a saved answer: after the user deleted a status or message on the
// service, its copy leaves the timeline's cache file too, while every other byte of the answer
// (the other entries, the root, the declaration) stays exactly as the service sent it.
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

// In the XML answer text, the byte range of the entry to remove: an element named entryElement
// directly below the root whose own "id" child holds id, together with the white space before it.
// False when there is no such entry or the text is not an answer this reading understands.
bool FindAnswerEntry(std::string_view answer, std::string_view entryElement, std::string_view id,
                     std::size_t& begin, std::size_t& end);

// Rewrites the file at path without that entry; the new file replaces the old one in one step, so
// a failure at any point leaves the old file as it was. S_OK when the entry was removed, S_FALSE
// when the file does not hold it, E_FAIL when the file cannot be read or written.
HRESULT RemoveAnswerEntry(std::u16string_view path, std::u16string_view entryElement,
                          std::u16string_view id);
