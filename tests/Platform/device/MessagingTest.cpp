// SPDX-License-Identifier: GPL-3.0-or-later
// The device's messaging: the account list from the settings store and the compose form handed to
// the desktop as a "mailto:" or "sms:" address.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "Platform/base/Text.h"
#include "Platform/device/Messaging.h"
#include "Platform/registry/Key.h"
#include "tests/support/RecordingOpener.h"

namespace {

namespace fs = std::filesystem;

class Messaging : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quorbit-messaging-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(Messaging, AccountsComeFromTheStoreInOrderWithSmsAndMailByDefault) {
  std::vector<std::u16string> names;
  ASSERT_EQ(device::messagingAccounts(names), S_OK);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"SMS", u"E-mail"}));

  registry::Key key;
  ASSERT_EQ(key.create(registry::Root::CurrentUser, device::kMessagingAccountsKey), S_OK);
  ASSERT_EQ(device::messagingAccounts(names), S_OK);
  EXPECT_TRUE(names.empty());  // a device whose store holds no account

  ASSERT_EQ(key.writeString(u"1", u"SMS"), S_OK);
  ASSERT_EQ(key.writeString(u"2", u"Work"), S_OK);
  ASSERT_EQ(key.writeString(u"3", u"Zoë's mail"), S_OK);
  ASSERT_EQ(key.writeString(u"5", u"after a gap"), S_OK);
  ASSERT_EQ(device::messagingAccounts(names), S_OK);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"SMS", u"Work", u"Zoë's mail"}));
}

TEST_F(Messaging, AddressesEncodeEveryCharacterThatCouldChangeThem) {
  struct Case {
    const char* name;
    device::ComposeFields fields;
    const char16_t* address;
  } cases[] = {
      {"sms",
       {device::kComposeTransport, std::nullopt, u"@bob: hi & bye?", u"SMS"},
       u"sms:?body=%40bob%3A%20hi%20%26%20bye%3F"},
      // A text can neither add a header nor a recipient nor end the body early.
      {"mail",
       {device::kComposeAccount, u"A status from Bob (@bob)", u"x&to=eve@evil.example#\r\n+ü",
        u"Work"},
       u"mailto:?subject=A%20status%20from%20Bob%20%28%40bob%29&body=x%26to%3Deve%40evil.example%"
       u"23%"
       u"0D%0A%2B%C3%BC"},
      {"mail without subject",
       {device::kComposeAccount, std::nullopt, u"a-b_c.d~", u"W"},
       u"mailto:?body=a-b_c.d~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device::composeAddress(c.fields), c.address);
  }
}

TEST_F(Messaging, ComposeHandsTheAddressToTheOpener) {
  RecordingOpener opener;
  const device::ComposeFields sms{device::kComposeTransport, std::nullopt, u"hi there", u"SMS"};
  ASSERT_EQ(device::composeMessage(sms), S_OK);
  EXPECT_EQ(opener.opened(), "sms:?body=hi%20there");

  EXPECT_EQ(device::composeMessage({0, std::nullopt, u"x", u"SMS"}), E_INVALIDARG);
  opener.hideEveryOpener();
  EXPECT_EQ(device::composeMessage(sms), E_FAIL);
}

}  // namespace
