// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>

namespace quorbit::service {

struct FormPart {
  std::string filename;
  std::string contentType;
  std::string content;
};

// The boundary named by a "multipart/form-data; ...; boundary=..." type, or nothing.
std::optional<std::string> multipartBoundary(const std::string& contentType);

// Splits a multipart/form-data body into its named parts. Accepts a body that opens with CR LF
// before the first delimiter, parts without a Content-Type line and a close delimiter without a
// final line end. Gives nothing for a body that does not follow the form.
std::optional<std::map<std::string, FormPart>> parseMultipart(const std::string& body,
                                                              const std::string& boundary);

}  // namespace quorbit::service
