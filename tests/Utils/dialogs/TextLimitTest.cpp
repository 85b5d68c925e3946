// SPDX-License-Identifier: GPL-3.0-or-later
// The writing dialogs count down from the account's text limit, as the program stored it at
// sign-in, and post what the server takes in full; the real local service enforces the same limit.
#include <gtest/gtest.h>

#include "Shared/settings/TextLimit.h"
#include "Utils/dialogs/ComposeDialog.h"
#include "Utils/dialogs/DirectMessageDialog.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Utils/dialogs/DialogRun.h"

namespace {

using namespace dialogs_test;

struct Limits {
  const char* name;
  std::vector<std::string> service;  // the service's options
  std::int32_t stored;               // what the sign-in stored for demo; -1: nothing
  std::u16string counter;            // shown after typing the 180 characters; empty: hidden
};

class TextLimit : public ::testing::TestWithParam<Limits> {
 protected:
  TextLimit() : service(GetParam().service) {}
  void SetUp() override {
    ASSERT_TRUE(service.running());
    if (GetParam().stored >= 0) {
      ASSERT_EQ(StoreTextLimit(u"demo", GetParam().stored), S_OK);
    }
  }

  LocalService service;
  std::u16string password = service.password();
  std::int32_t geotag = 0;
  // 180 characters, not all ASCII, with a mark at the end to see that nothing was cut.
  const std::u16string long180 = std::u16string(170, u'\u00e9') + u"0123456789";
};

TEST_P(TextLimit, AStatusOfTheServersLengthIsCountedAndPostedWhole) {
  ComposeDialog dialog({.userName = u"demo", .password = password.c_str(), .geotag = &geotag});
  DialogScript script(ComposeDialog::kTemplateId, [&](WindowHandle d) {
    const WindowHandle edit = ui::control(d, ComposeDialog::kTextEdit);
    const WindowHandle counter = ui::control(d, ComposeDialog::kCounterLabel);
    ui::testing::typeText(edit, long180);
    EXPECT_EQ(ui::text(edit), long180);
    if (GetParam().counter.empty()) {
      EXPECT_FALSE(ui::isVisible(counter));
    } else {
      EXPECT_EQ(ui::text(counter), GetParam().counter);
    }
    pressSend(d);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_TRUE(script.boxes().empty()) << text::toUtf8(script.boxes()[0].text);
  EXPECT_EQ(service.count("statuses/user_timeline.xml?count=1",
                          "<text>" + text::toUtf8(long180) + "</text>"),
            1);
}

TEST_P(TextLimit, ADirectMessageHasTheSameLimit) {
  DirectMessageDialog dialog(u"demo", password.c_str(), u"bob");
  DialogScript script(DirectMessageDialog::kTemplateId, [&](WindowHandle d) {
    ui::testing::typeText(ui::control(d, DirectMessageDialog::kTextEdit), long180);
    pressSend(d);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_EQ(service.count("direct_messages/sent.xml", "<text>" + text::toUtf8(long180) + "</text>"),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, TextLimit,
    ::testing::Values(
        Limits{"limit200", {"--dialect", "gnusocial", "--text-limit", "200"}, 200, u"20"},
        Limits{"unlimited", {"--dialect", "gnusocial", "--text-limit", "0"}, 0, u""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
