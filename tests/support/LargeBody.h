// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures that are too large for a client to take, served by a TestServer: a PNG head followed by
// zeros, with or without an end and a Content-Length. The server keeps count of what it handed to
// the connection and whether the client left before the end, so that a test can tell a download
// that stopped in time from one that read everything.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

struct LargeBodyRecord {
  std::atomic<std::uint64_t> sent{0};   // bytes the connection took
  std::atomic<bool> clientLeft{false};  // a write failed before the body's end
  std::atomic<bool> finished{false};    // every byte of a body with an end went out
  std::atomic<int> requests{0};
};

enum class BodyLength {
  Announced,  // a Content-Length header names the size
  Unnamed,    // no length: the body ends when the server closes the connection
};

// Serves GET path: size bytes in all (without end when size is empty), a PNG signature first.
inline void serveLargePicture(httplib::Server& server, const std::string& path,
                              std::optional<std::uint64_t> size, BodyLength length,
                              std::shared_ptr<LargeBodyRecord> record) {
  server.Get(path, [size, length, record](const httplib::Request&, httplib::Response& response) {
    ++record->requests;
    auto piece = std::make_shared<std::string>(64 * 1024, '\0');
    piece->replace(0, 8, "\x89PNG\r\n\x1a\n", 8);
    // offset counts from 0 for each request; every piece after the first holds only zeros.
    const bool unnamed = length == BodyLength::Unnamed || !size;
    auto write = [size, unnamed, record, piece](std::size_t offset, httplib::DataSink& sink) {
      const std::uint64_t total = size.value_or(UINT64_MAX);
      const std::size_t begin = offset == 0 ? 0 : 8;
      const std::size_t count =
          static_cast<std::size_t>(std::min<std::uint64_t>(piece->size() - begin, total - offset));
      if (!sink.write(piece->data() + begin, count)) {
        record->clientLeft = true;
        return false;
      }
      record->sent += count;
      if (offset + count < total) return true;
      record->finished = true;
      // A body without a length ends with the connection: the provider's "failure" closes it at
      // once, where done() would leave it open until the keep-alive time-out.
      return !unnamed;
    };
    if (!unnamed) {
      response.set_content_provider(
          static_cast<std::size_t>(*size), "image/png",
          [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return write(offset, sink);
          });
    } else {
      response.set_content_provider(
          "image/png",
          [write](std::size_t offset, httplib::DataSink& sink) { return write(offset, sink); });
    }
  });
}

}  // namespace testing_support
