// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rewrites that the answer handlers apply to text values before storing them.
#include <string>
#include <string_view>

// Status texts reach us with "<" and ">" escaped once more than XML needs; the escaped forms become
// the plain characters again (every "&lt;", then every "&gt;").
void restoreAngleBrackets(std::u16string& text);

// The posting application as the list shows it: a source that holds an HTML link ("<a href=...>
// name</a>") becomes the link's text; any other source stays as it is. A link without a closing
// "<" after its opening tag gives an empty name.
std::u16string sourceName(std::u16string_view source);
