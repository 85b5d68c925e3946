// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multipart form a picture is uploaded with: for the photo service the account's name and
// password as form fields, and the picture as the "media" field, always named "image".
#include <string>
#include <string_view>

namespace media {

inline constexpr std::u16string_view kUploadBoundary = u"{C4446E13-1D65-42ca-A8FF-12923822E53A}";

struct UploadForm {
  // The extra header line of the request.
  std::u16string header;
  // What goes before and after the picture's bytes, as 8-bit text (ISO-8859-1; a character it
  // cannot hold becomes '?').
  std::string head;
  std::string tail;
};

UploadForm buildUploadForm(std::u16string_view userName, std::u16string_view password);
// The form of a server that takes uploads itself: the picture alone, the account going in the
// request's Basic credentials instead of the form.
UploadForm buildMediaForm();

}  // namespace media
