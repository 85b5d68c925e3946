// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adding an older page to a saved answer: the entries of the page's answer go after the last
// entry of the timeline's cache file, inside its root, so the file holds every entry the list
// shows. The bytes of both answers are kept as the service sent them.
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

// answer with the entries of older inserted before the end of answer's root. False when either
// is not an answer with a root element this reading understands (answer is then unchanged).
bool AppendAnswerText(std::string& answer, std::string_view older);

// Rewrites the file at path with the entries of the file at olderPath appended; the new file
// replaces the old one in one step. S_FALSE when the file at path does not exist, E_FAIL when a
// file cannot be read or written or is not such an answer.
HRESULT AppendAnswerEntries(std::u16string_view path, std::u16string_view olderPath);
