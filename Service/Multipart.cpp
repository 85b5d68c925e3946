// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Multipart.h"

#include <cctype>

namespace quorbit::service {
namespace {

constexpr size_t kMaxParts = 16;
constexpr size_t kMaxBoundary = 70;
constexpr size_t kMaxHeaders = 4096;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value of `key="value"` (or key=value) in a header line.
std::string headerParameter(const std::string& line, const std::string& key) {
  // Offsets found in the lowered copy are used on the line itself, which works because lower keeps
  // the length. The key must be passed in lower case.
  std::string low = lower(line);
  size_t at = 0;
  while ((at = low.find(key + "=", at)) != std::string::npos) {
    // Without this test, a search for name would stop inside filename="a.png"; there the character
    // before the match is e, so the search goes on.
    bool startsWord = at == 0 || low[at - 1] == ' ' || low[at - 1] == ';';
    at += key.size() + 1;
    if (!startsWord) continue;
    if (at < line.size() && line[at] == '"') {
      size_t end = line.find('"', at + 1);
      return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
    }
    size_t end = line.find(';', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return {};
}

}  // namespace

std::optional<std::string> multipartBoundary(const std::string& contentType) {
  if (lower(contentType).rfind("multipart/form-data", 0) != 0) return std::nullopt;
  std::string boundary = headerParameter(contentType, "boundary");
  while (!boundary.empty() && boundary.back() == ' ') boundary.pop_back();
  if (boundary.empty() || boundary.size() > kMaxBoundary) return std::nullopt;
  return boundary;
}

std::optional<std::map<std::string, FormPart>> parseMultipart(const std::string& body,
                                                              const std::string& boundary) {
  const std::string dash = "--" + boundary;
  // The line end before a delimiter belongs to the delimiter, so it is not counted as content.
  const std::string delimiter = "\r\n" + dash;
  size_t pos = body.find(dash);
  if (pos == std::string::npos) return std::nullopt;
  std::map<std::string, FormPart> parts;
  for (;;) {
    size_t after = pos + dash.size();
    if (body.compare(after, 2, "--") == 0) return parts;
    // The limit counts distinct names, since a repeated name adds no entry to the map.
    if (body.compare(after, 2, "\r\n") != 0 || parts.size() >= kMaxParts) return std::nullopt;
    size_t headersStart = after + 2;
    size_t headersEnd = body.find("\r\n\r\n", headersStart);
    if (headersEnd == std::string::npos || headersEnd - headersStart > kMaxHeaders) {
      return std::nullopt;
    }
    size_t contentStart = headersEnd + 4;
    size_t next = body.find(delimiter, contentStart);
    if (next == std::string::npos) return std::nullopt;

    FormPart part;
    std::string name;
    std::string headers = body.substr(headersStart, headersEnd - headersStart);
    size_t lineStart = 0;
    while (lineStart <= headers.size()) {
      size_t lineEnd = headers.find("\r\n", lineStart);
      std::string line = headers.substr(
          lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
      std::string low = lower(line);
      if (low.rfind("content-disposition:", 0) == 0) {
        name = headerParameter(line, "name");
        part.filename = headerParameter(line, "filename");
      } else if (low.rfind("content-type:", 0) == 0) {
        part.contentType = line.substr(line.find(':') + 1);
        while (!part.contentType.empty() && part.contentType.front() == ' ') {
          part.contentType.erase(0, 1);
        }
      }
      if (lineEnd == std::string::npos) break;
      lineStart = lineEnd + 2;
    }
    if (name.empty()) return std::nullopt;
    part.content = body.substr(contentStart, next - contentStart);
    // A later part with the same name replaces the earlier one.
    parts[name] = std::move(part);
    // Skips the CR LF, so that pos stands on the dashes as it did for the first delimiter.
    pos = next + 2;
  }
}

}  // namespace quorbit::service
