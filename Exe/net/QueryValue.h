#pragma once
// Values placed into a request's query: percent-encoded UTF-8, with the unreserved characters
// (letters, digits, "-", ".", "_", "~") kept, so that screen names, identifiers and cursors reach
// the service as themselves and nothing in them can start another parameter.
#include <string>
#include <string_view>

void appendQueryValue(std::u16string& out, std::u16string_view value);
