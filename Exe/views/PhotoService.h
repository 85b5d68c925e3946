#pragma once
// Where the photo service lives: how its links are recognised in a status text and where its
// thumbnail and full-size images are fetched.
#include <string_view>

// The part of a photo link that marks it as one (case-sensitive).
inline constexpr std::u16string_view PhotoServiceDomain = u"127.0.0.1:8180/photo";
// The service's web base address, without a trailing "/"; images are below "/show/thumb/" and
// "/show/full/".
inline constexpr std::u16string_view PhotoWebAddress = u"http://127.0.0.1:8180/photo";
