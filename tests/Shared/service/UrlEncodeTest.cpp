// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Shared/service/UrlEncode.h"

namespace {

std::string encoded(std::u16string_view text) {
  std::string out;
  EXPECT_EQ(api::UrlEncodeBytes(text, &out), S_OK);
  return out;
}

TEST(UrlEncode, GivenExamples) {
  struct Case {
    std::u16string_view input;
    std::string_view bytes;
  };
  const Case cases[] = {
      {u"a b", "a%20b"},
      {u"50% off & more", "50%25%20off%20%26%20more"},
      {u"x+y=z?", "x%2by%3dz%3f"},
      {u"!(~y);v=1,2", "!(~y);v%3d1,2"},
      {u"\u00e9", "\xc3\xa9"},
      {u"", ""},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(c.input), c.bytes);
}

// Every ASCII character: exactly the twenty listed ones and the control characters are escaped,
// with lower-case digits; all others pass as they are.
TEST(UrlEncode, EscapedSetOverAllAscii) {
  const std::string_view escapedSet = " \"#%&'+/:<=>?[\\]^{|}";
  for (char16_t c = 1; c < 0x80; ++c) {
    const std::string out = encoded(std::u16string(1, c));
    const bool control = c < 0x20 || c == 0x7F;
    if (control || escapedSet.find(static_cast<char>(c)) != std::string_view::npos) {
      char expected[4];
      std::snprintf(expected, sizeof expected, "%%%02x", static_cast<unsigned>(c));
      EXPECT_EQ(out, expected) << "character " << static_cast<int>(c);
    } else {
      EXPECT_EQ(out, std::string(1, static_cast<char>(c))) << "character " << static_cast<int>(c);
    }
  }
}

// A newline in a status must not reach the request line as a raw byte.
TEST(UrlEncode, ControlCharactersAreEscaped) {
  EXPECT_EQ(encoded(u"one\r\ntwo\t"), "one%0d%0atwo%09");
}

TEST(UrlEncode, Failures) {
  std::string bytes = "left over";
  EXPECT_EQ(api::UrlEncodeBytes(std::nullopt, &bytes), E_INVALIDARG);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(api::UrlEncodeBytes(u"x", nullptr), E_INVALIDARG);

  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  const char16_t trailing[] = {u'a', 0xDC00, 0};
  bytes = "left over";
  EXPECT_EQ(api::UrlEncodeBytes(std::u16string_view(lone), &bytes), E_FAIL);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(api::UrlEncodeBytes(std::u16string_view(trailing), &bytes), E_FAIL);

  std::u16string text = u"left over";
  EXPECT_EQ(api::UrlEncode(std::u16string_view(lone), &text), E_FAIL);
  EXPECT_TRUE(text.empty());
}

// The address text form carries exactly the escaped bytes: read back as the transport sends it
// (UTF-8), it gives the bytes again.
TEST(UrlEncode, AddressTextCarriesTheBytes) {
  std::u16string text;
  ASSERT_EQ(api::UrlEncode(u"caf\u00e9 & \u20ac", &text), S_OK);
  EXPECT_EQ(text, u"caf\u00e9%20%26%20\u20ac");
}

TEST(EncodeComponent, OnlyUnreservedPass) {
  EXPECT_EQ(api::EncodeComponent(u"Alice_99"), "Alice_99");
  EXPECT_EQ(api::EncodeComponent(u"1234567890"), "1234567890");
  EXPECT_EQ(api::EncodeComponent(u"a-b.c~d"), "a-b.c~d");
  EXPECT_EQ(api::EncodeComponent(u"bob&id=eve"), "bob%26id%3Deve");
  EXPECT_EQ(api::EncodeComponent(u"../1?x#y"), "..%2F1%3Fx%23y");
  EXPECT_EQ(api::EncodeComponent(u"http://h/p?a=1&b=2"), "http%3A%2F%2Fh%2Fp%3Fa%3D1%26b%3D2");
  EXPECT_EQ(api::EncodeComponent(u"\u00e9 "), "%C3%A9%20");
}

// The form the program's read requests put their names, ids and cursors in.
TEST(AppendComponent, KeepsUnreservedCharactersAndEncodesTheRestAsUtf8) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Alice_99", u"Alice_99"},
      {u"-1", u"-1"},
      {u"1300000000000000000", u"1300000000000000000"},
      {u"a.b~c", u"a.b~c"},
      {u"bob&user_b=eve", u"bob%26user_b%3Deve"},
      {u"a b/c?d#e%", u"a%20b%2Fc%3Fd%23e%25"},
      {u"caf\u00e9", u"caf%C3%A9"},
      {u"\u6771\u4eac", u"%E6%9D%B1%E4%BA%AC"},
  };
  for (const auto& [value, encoded] : cases) {
    std::u16string out = u"q=";
    api::AppendComponent(out, value);
    EXPECT_EQ(out, u"q=" + std::u16string(encoded));
  }
}

}  // namespace
