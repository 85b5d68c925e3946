// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Utils/api/BoundedCopy.h"
#include "Utils/api/LinkShortener.h"
#include "tests/Utils/api/EndpointScope.h"
#include "tests/Utils/api/RecordingServer.h"

namespace {

using api_test::EndpointScope;
using api_test::RecordingServer;

class ShortenLink : public ::testing::Test {
 protected:
  ShortenLink()
      : scope_({{u"shortener", server_.base("short/")},
                {u"shortener-login", u"quorbit"},
                {u"shortener-key", u"Q_0123456789abcdef0123456789abcdef"}}) {}

  HRESULT shorten(std::u16string_view link, std::u16string& result, std::int32_t size = 64) {
    // The fill tells an untouched buffer from an empty result: reading back an empty text means a
    // terminator was written at the start.
    std::u16string buffer(size, u'#');
    const HRESULT hr = api::ShortenLink(transport_, link, buffer.data(), size);
    result = buffer.c_str();
    return hr;
  }

  // Must stay ahead of scope_: members are built in this order, and scope_ asks the server for its
  // address.
  RecordingServer server_;
  EndpointScope scope_;
  HttpTransport transport_;
};

TEST_F(ShortenLink, RequestCarriesTheLinkAsOneValue) {
  server_.answer(200, "<bitly><shortUrl>http://s.test/x</shortUrl></bitly>");
  std::u16string result;
  ASSERT_EQ(shorten(u"http://long.test/a?b=1&c=2#top", result), S_OK);
  EXPECT_EQ(result, u"http://s.test/x");
  const auto request = server_.only();
  EXPECT_EQ(request.method, "GET");
  // The link's & and # travel as %26 and %23; left as they are, they would end the longUrl value
  // early.
  EXPECT_EQ(request.target,
            "/short/shorten?version=2.0.1&longUrl=http%3a%2f%2flong.test%2fa%3fb%3d1%26c%3d2%23top"
            "&login=quorbit&apiKey=Q_0123456789abcdef0123456789abcdef&format=xml");
  EXPECT_EQ(request.params.find("longUrl")->second, "http://long.test/a?b=1&c=2#top");
  EXPECT_TRUE(request.authorization.empty());
}

TEST_F(ShortenLink, ReplyForms) {
  // The first shortUrl element decides. An empty or unclosed one still succeeds with empty text,
  // while a missing one, or one in other letter case, is E_FAIL.
  const struct {
    const char* reply;
    HRESULT result;
    std::u16string_view text;
  } cases[] = {
      {"<r><shortUrl>http://s.test/1</shortUrl><shortUrl>http://s.test/2</shortUrl></r>", S_OK,
       u"http://s.test/1"},
      {"<r><shortUrl></shortUrl></r>", S_OK, u""},
      {"<r><shortUrl>http://s.test/open", S_OK, u""},
      {"<r><shorturl>http://s.test/1</shorturl></r>", E_FAIL, u""},
      {"<r><errorCode>203</errorCode></r>", E_FAIL, u""},
      {"", E_FAIL, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    server_.answer(200, c.reply);
    std::u16string result;
    EXPECT_EQ(shorten(u"http://long.test/", result), c.result);
    if (SUCCEEDED(c.result)) {
      EXPECT_EQ(result, c.text);
    }
  }
}

TEST_F(ShortenLink, Failures) {
  std::u16string result;
  server_.answer(200, "<shortUrl>http://s.test/abcdef</shortUrl>");
  EXPECT_EQ(shorten(u"http://long.test/", result, 10), api::E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(result, u"http://s.");

  server_.answer(500, "<shortUrl>http://s.test/1</shortUrl>");
  EXPECT_EQ(shorten(u"http://long.test/", result), E_UNEXPECTED);

  const std::size_t before = server_.requests().size();
  char16_t buffer[8];
  EXPECT_EQ(api::ShortenLink(transport_, std::nullopt, buffer, 8), E_INVALIDARG);
  EXPECT_EQ(api::ShortenLink(transport_, u"http://x/", nullptr, 8), E_INVALIDARG);
  // A high surrogate without its partner has no UTF-8 form, so the call fails before anything is
  // sent.
  const char16_t lone[] = {u'h', 0xD800, 0};
  EXPECT_EQ(api::ShortenLink(transport_, std::u16string_view(lone), buffer, 8), E_FAIL);
  EXPECT_EQ(server_.requests().size(), before);
}

}  // namespace
