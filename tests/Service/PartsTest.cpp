// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Service/FaultTable.h"
#include "Service/Multipart.h"
#include "Service/ServiceDate.h"
#include "Service/ServiceOptions.h"
#include "Service/Utf8.h"

namespace quorbit::service {
namespace {

const std::string kBoundary = "{C4446E13-1D65-42ca-A8FF-12923822E53A}";

// The upload body exactly as the client writes it: a line end before the first delimiter, no
// Content-Type on the media part, and a close delimiter without a final line end.
std::string uploadBody(const std::string& media) {
  // Each part is closed by the delimiter of the next one, so the same string d both ends a content
  // and opens a part.
  std::string d = "\r\n--" + kBoundary;
  return d + "\r\nContent-Disposition: form-data; name=\"username\"\r\n\r\n" + "demo" + d +
         "\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n" + "pw" + d +
         "\r\nContent-Disposition: form-data; name=\"media\"; filename=\"image\"\r\n\r\n" + media +
         d + "--";
}

TEST(Multipart, ReadsTheUploadFormAsTheClientSendsIt) {
  auto boundary = multipartBoundary("multipart/form-data; charset=UTF-8; boundary=" + kBoundary);
  ASSERT_TRUE(boundary);
  EXPECT_EQ(*boundary, kBoundary);

  // Media bytes that hold a line end and something like a delimiter stay intact.
  std::string media("\x89PNG\r\n\x1a\n\r\n--{C4446E13\0tail", 27);
  // The length is given because the media holds a NUL byte, at which a plain C string would end;
  // the 27 bytes also take in the NUL that closes the literal. The near-delimiter matches the real
  // one up to "{C4446E13", so a parser that compares only the start would cut the picture there.
  auto parts = parseMultipart(uploadBody(media), kBoundary);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->at("username").content, "demo");
  EXPECT_EQ(parts->at("password").content, "pw");
  EXPECT_EQ(parts->at("media").content, media);
  EXPECT_EQ(parts->at("media").filename, "image");

  auto empty = parseMultipart(uploadBody(""), kBoundary);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->at("media").content, "");
}

TEST(Multipart, RefusesBodiesThatDoNotFollowTheForm) {
  std::string body = uploadBody("x");
  // The last 10 bytes are the closing "--" and the end of the boundary, so the media part is never
  // closed.
  EXPECT_FALSE(parseMultipart(body.substr(0, body.size() - 10), kBoundary));  // cut short
  EXPECT_FALSE(parseMultipart("no delimiter at all", kBoundary));
  EXPECT_FALSE(parseMultipart("--" + kBoundary + "\r\nX-Other: 1\r\n\r\nv\r\n--" + kBoundary + "--",
                              kBoundary));  // a part without a name
  EXPECT_FALSE(multipartBoundary("application/octet-stream"));
  EXPECT_FALSE(multipartBoundary("multipart/form-data; charset=UTF-8"));
}

TEST(FaultKinds, ParseTable) {
  struct Case {
    const char* text;
    bool valid;
    Fault::Kind kind;
    int value;
  };
  // Kind and value are compared only in valid rows; the {} and 0 in the others are fillers.
  const Case cases[] = {
      {"delay:250", true, Fault::Kind::Delay, 250},
      {"status:503", true, Fault::Kind::Status, 503},
      {"done:400", true, Fault::Kind::Done, 400},
      {"done:99", false, {}, 0},
      {"truncate", true, Fault::Kind::Truncate, 0},
      {"malformed", true, Fault::Kind::Malformed, 0},
      {"drop", true, Fault::Kind::Drop, 0},
      {"delay:", false, {}, 0},
      {"delay:-5", false, {}, 0},
      {"status:600", false, {}, 0},
      {"status:200x", false, {}, 0},
      {"truncate:3", false, {}, 0},
      {"explode", false, {}, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto fault = FaultTable::parseKind(c.text, error);
    EXPECT_EQ(fault.has_value(), c.valid) << c.text;
    if (fault && c.valid) {
      EXPECT_EQ(fault->kind, c.kind) << c.text;
      EXPECT_EQ(fault->value, c.value) << c.text;
    }
  }
  FaultTable table;
  std::string error;
  ASSERT_TRUE(table.parseAndSet("photo/show/*=drop", error));
  // The entry was set without a leading slash and is found by a path with one. The prefix ends in
  // "show/", so "/photo/abc" stays free.
  EXPECT_TRUE(table.find("/photo/show/full/abc"));
  EXPECT_FALSE(table.find("/photo/abc"));
  ASSERT_TRUE(table.set("/photo/show/*", "none", error));
  EXPECT_FALSE(table.find("/photo/show/full/abc"));
}

TEST(Utf8Text, SanitizeAndShorten) {
  EXPECT_EQ(utf8::sanitize("caf\xC3\xA9"), "caf\xC3\xA9");
  // The literal is split because a hex escape takes in every hex digit after it, and 'b' is one.
  // The bad byte turns into U+FFFD, written EF BF BD.
  EXPECT_EQ(utf8::sanitize("a\xFF"
                           "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(utf8::sanitize("a\xC0\xAF"
                           "b"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");                                                             // overlong '/'
  // Control characters are dropped, not replaced as bad bytes are; tab and line end stay.
  EXPECT_EQ(utf8::sanitize(std::string("a\x01\x0b\0b\tc\n", 8)), "ab\tc\n");  // not XML chars
  EXPECT_EQ(utf8::length("\xE2\x98\x83x"), 2u);

  std::string snowmen;
  for (int i = 0; i < 141; ++i) snowmen += "\xE2\x98\x83";
  // The limit counts characters, not bytes, and includes the " ..." mark: 136 snowmen and 4 more
  // characters make 140.
  std::string cut = utf8::shortenTo(snowmen, 140);
  EXPECT_EQ(utf8::length(cut), 140u);
  EXPECT_EQ(cut.substr(cut.size() - 4), " ...");
  EXPECT_EQ(utf8::shortenTo("short", 140), "short");
}

TEST(ServiceDates, FixedEnglishFormInUtc) {
  // 1797901323 is 20809 whole days and 3723 seconds, which is 01:02:03.
  EXPECT_EQ(serviceDate(1797901323), "Tue Dec 22 01:02:03 +0000 2026");
  EXPECT_EQ(serviceDate(0), "Thu Jan 01 00:00:00 +0000 1970");
}

// The limit of the command line, else the one of the dialect; a value out of range is refused.
TEST(ServiceTextLimitOption, ParsedAndDefaultedByDialect) {
  struct Case {
    std::vector<const char*> arguments;
    bool accepted;
    int limit;
  };
  const Case cases[] = {
      {{}, true, 140},
      {{"--dialect", "gnusocial"}, true, 1000},
      {{"--text-limit", "200", "--dialect", "gnusocial"}, true, 200},
      {{"--text-limit", "0"}, true, 0},
      {{"--text-limit", "-1"}, false, 0},
      {{"--text-limit", "100001"}, false, 0},
      {{"--text-limit", "20x"}, false, 0},
      {{"--text-limit"}, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"quorbit-service"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    ServiceOptions options;
    std::string error;
    const bool parsed =
        parseServiceOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    EXPECT_EQ(parsed, c.accepted) << argv.size() << " " << error;
    if (parsed) {
      EXPECT_EQ(textLimitOf(options), c.limit);
    } else {
      EXPECT_NE(error.find("--text-limit"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace quorbit::service
