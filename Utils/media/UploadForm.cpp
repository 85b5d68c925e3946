// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/UploadForm.h"

#include "Platform/base/Text.h"

namespace media {

namespace {

std::u16string delimiter() { return text::formatted(u"\r\n--%s", {kUploadBoundary}); }

// The form around the picture, after the fields already in head.
UploadForm finishForm(std::u16string head) {
  head += delimiter();
  head += u"\r\nContent-Disposition: form-data; name=\"media\"; filename=\"image\"\r\n\r\n";
  UploadForm form;
  form.header = text::formatted(u"Content-Type: multipart/form-data; charset=UTF-8; boundary=%s",
                                {kUploadBoundary});
  form.head = text::toLatin1(head);
  form.tail = text::toLatin1(delimiter() + u"--");
  return form;
}

}  // namespace

UploadForm buildUploadForm(std::u16string_view userName, std::u16string_view password) {
  std::u16string head;
  head += delimiter();
  head += u"\r\nContent-Disposition: form-data; name=\"username\"\r\n\r\n";
  head += userName;
  head += delimiter();
  head += u"\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n";
  head += password;
  return finishForm(std::move(head));
}

UploadForm buildMediaForm() { return finishForm({}); }

}  // namespace media
