// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/UserProfile.h"
#include "ParserTestSupport.h"

namespace {

TEST(Records, NullTextIsRefusedAndKeepsTheValue) {
  UserProfile profile;
  using Setter = std::function<HRESULT(const char16_t*)>;
  using Getter = std::function<std::u16string()>;
  const std::pair<Setter, Getter> fields[] = {
      {[&](auto v) { return profile.setId(v); }, [&] { return profile.id(); }},
      {[&](auto v) { return profile.setScreenName(v); }, [&] { return profile.screenName(); }},
      {[&](auto v) { return profile.setName(v); }, [&] { return profile.name(); }},
      {[&](auto v) { return profile.setProfileImageUrl(v); },
       [&] { return profile.profileImageUrl(); }},
      {[&](auto v) { return profile.setLocation(v); }, [&] { return profile.location(); }},
      {[&](auto v) { return profile.setUrl(v); }, [&] { return profile.url(); }},
      {[&](auto v) { return profile.setDescription(v); }, [&] { return profile.description(); }},
  };
  for (const auto& [set, get] : fields) {
    // A value goes in first, because on a blank field a refused null and a stored empty text would
    // look alike.
    ASSERT_EQ(set(u"kept"), S_OK);
    EXPECT_EQ(set(nullptr), E_INVALIDARG);
    EXPECT_EQ(get(), u"kept");
  }
  EXPECT_EQ(profile.setCreatedAt(static_cast<const char16_t*>(nullptr)), E_INVALIDARG);
  EXPECT_FALSE(profile.createdAt().valid());
}

TEST(Records, LocationLosesTheIphonePrefix) {
  struct Case {
    std::u16string_view given;
    std::u16string_view stored;
  };
  // The exact text "iPhone: ", space included, is removed wherever it stands, so "iPhone: 1,2
  // iPhone: 3,4" leaves "1,2 3,4". Another prefix or another case stays.
  const Case cases[] = {
      {u"iPhone: 37.802874,-122.441077", u"37.802874,-122.441077"},
      {u"\u00DCT: 37.802874,-122.441077", u"\u00DCT: 37.802874,-122.441077"},
      {u"Denver, CO", u"Denver, CO"},
      {u"iPhone: 1,2 iPhone: 3,4", u"1,2 3,4"},
      {u"iphone: 1,2", u"iphone: 1,2"},
  };
  for (const Case& c : cases) {
    UserProfile profile;
    ASSERT_EQ(profile.setLocation(std::u16string(c.given).c_str()), S_OK);
    EXPECT_EQ(profile.location(), c.stored);
  }
}

TEST(Records, AvatarPathCanBeReplacedWhileItIsRead) {
  StatusItem entry;
  // Different letters and lengths mean a half-replaced string would match neither value.
  const std::u16string a(200, u'a');
  const std::u16string b(300, u'b');
  std::thread writer([&] {
    for (int i = 0; i < 20000; ++i) entry.setAvatarPath(i % 2 ? a : b);
    entry.setAvatarPath({});
  });
  for (int i = 0; i < 20000; ++i) {
    const std::u16string seen = entry.avatarPath();
    // Empty is allowed too: the read may come before the first write or after the last.
    EXPECT_TRUE(seen.empty() || seen == a || seen == b);
  }
  // The join puts the writer's last call, which clears the path, before the final read.
  writer.join();
  EXPECT_EQ(entry.avatarPath(), u"");
}

TEST(Records, ReferenceCountNeverDestroysAnOwnedRecord) {
  // A record on the stack: a release to zero must not delete it.
  StatusItem entry;
  void* object = nullptr;
  EXPECT_EQ(entry.queryInterface(XmlContentHandler::InterfaceId::ContentHandler, &object), S_OK);
  EXPECT_EQ(object, static_cast<sax::ContentHandler*>(&entry));
  EXPECT_EQ(entry.queryInterface(XmlContentHandler::InterfaceId::Unknown, &object), S_OK);
  // The count starts at 0 and the two successful queries added one each, so it stands at 2 before
  // this release.
  EXPECT_EQ(entry.release(), 1);
  EXPECT_EQ(entry.release(), 0);
  EXPECT_EQ(entry.release(), -1);
  EXPECT_EQ(entry.queryInterface(static_cast<XmlContentHandler::InterfaceId>(9), &object),
            XmlContentHandler::kNoInterface);
  // The refused query also clears the pointer that the earlier queries had filled.
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(entry.addRef(), 0);  // an unknown identity adds no reference
}

}  // namespace
