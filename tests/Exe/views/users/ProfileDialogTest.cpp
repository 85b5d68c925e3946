// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Exe/timeline/UserProfile.h"
#include "Exe/views/ProfileDialog.h"
#include "Exe/views/ShowUserAndAct.h"
#include "Platform/ui/Controls.h"
#include "tests/Exe/views/users/UserViewsFixture.h"
#include "Platform/ui/PassingLine.h"
#include "tests/support/ScreenForm.h"

namespace user_views_test {
namespace {

constexpr int kMenuKey = 1;

// Reads the text from the live control, so it must be called inside the steps, while the dialog is
// open.
std::u16string controlText(WindowHandle dialog, int id) {
  return ui::text(ui::control(dialog, id));
}

class ProfileDialogTest : public UserViewsTest {
 protected:
  // Opens screenName's profile with steps acting on the dialog; the result of showProfile.
  HRESULT show(const std::u16string& screenName, Script::Steps steps) {
    // The steps must be registered before showProfile, which runs the dialog inside its own call.
    // They also have to end the dialog, by Escape or by a command that closes it.
    script.on(ProfileDialog::kTemplateId, std::move(steps));
    UserProfile profile;
    // Only the screen name is filled in, so a full name, location or count seen in the dialog has
    // to come from the service's answer.
    EXPECT_EQ(profile.setScreenName(screenName.c_str()), S_OK);
    return showProfile(context(), ownerWindow(), profile, action);
  }

  Script script;
  // Written by showProfile through a reference. It starts as None and still holds None after a
  // dialog closed with Escape.
  ProfileAction action = ProfileAction::None;
};

TEST_F(ProfileDialogTest, ShowsTheUsersDetailsAndOffersToUnfollowAFriend) {
  const auto answer = parseXmlAnswer("users/show.xml?screen_name=carol");
  ASSERT_TRUE(answer);
  // The expected line is built from the service's current numbers, followers first and friends
  // second, the order in which string 154 takes them.
  const std::u16string counts =
      text::formatted(res::string(154), {std::stoll(answer->childText("followers_count")),
                                         std::stoll(answer->childText("friends_count"))});
  const HRESULT result = show(u"carol", [&](WindowHandle d) {
    EXPECT_EQ(ui::text(d), u"Carol Okafor");
    EXPECT_EQ(controlText(d, ProfileDialog::kName), u"Carol Okafor");
    EXPECT_EQ(controlText(d, ProfileDialog::kScreenName), u"carol");
    EXPECT_EQ(controlText(d, ProfileDialog::kLocation), u"London");
    EXPECT_EQ(controlText(d, ProfileDialog::kWebAddress), u"http://example.org/carol");
    EXPECT_EQ(controlText(d, ProfileDialog::kDescription),
              u"Photographer. Mostly skies, sometimes people.");
    EXPECT_EQ(controlText(d, ProfileDialog::kCounts), counts);
    // With a start position of 0, rfind can match only at the beginning, so this checks the prefix
    // and leaves the date after it open.
    EXPECT_EQ(controlText(d, ProfileDialog::kJoined).rfind(u"Joined ", 0), 0u);
    const ui::MenuHandle menu = openMenu(d);
    EXPECT_EQ(ui::menuItemId(menu, 0), ProfileDialog::kFollow);
    // String 233 is the label expected for a user who is already followed; the signed-in user's
    // own profile is expected to show 232 in the same place.
    EXPECT_EQ(ui::menuItemText(menu, 0, ui::MF_BYPOSITION), res::string(233));
    EXPECT_EQ(ui::menuItemId(menu, 1), ProfileDialog::kMention);
    EXPECT_EQ(ui::menuItemText(menu, 1, ui::MF_BYPOSITION), u"@carol");
    for (int command :
         {ProfileDialog::kFollow, ProfileDialog::kDirectMessage, ProfileDialog::kMap}) {
      EXPECT_FALSE(greyed(menu, command)) << command;
    }
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(action, ProfileAction::None);
  EXPECT_TRUE(script.boxes.empty());
}

// What the service sends is shown as a person reads it: a client's "iPhone: " prefix goes from the
// location, and a user nobody follows has a counts line that starts at 0.
TEST_F(ProfileDialogTest, LocationPrefixAndZeroCounts) {
  const auto reader = parseXmlAnswer("users/show.xml?screen_name=reader19");
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->childText("followers_count"), "0");
  const std::int64_t friends = std::stoll(reader->childText("friends_count"));
  const struct {
    std::u16string user;
    int control;
    std::u16string shown;
  } cases[] = {
      {u"alice", ProfileDialog::kLocation, u"52.520008° N, 13.404954° E"},
      {u"reader19", ProfileDialog::kCounts, text::formatted(res::string(154), {0, friends})},
  };
  for (const auto& c : cases) {
    std::u16string shown;
    show(c.user, [&](WindowHandle d) {
      shown = controlText(d, c.control);
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(shown, c.shown) << text::toUtf8(c.user);
  }
}

TEST_F(ProfileDialogTest, TheSignedInUsersOwnProfileOffersNeitherFollowNorMessage) {
  // The friendship calls spell the signed-in user "demo"; the capitals here check that the own
  // profile is recognised whatever the letter case.
  const HRESULT result = show(u"DEMO", [&](WindowHandle d) {
    EXPECT_EQ(ui::text(d), u"Demo User");
    const ui::MenuHandle menu = openMenu(d);
    EXPECT_EQ(ui::menuItemText(menu, 0, ui::MF_BYPOSITION), res::string(232));
    EXPECT_TRUE(greyed(menu, ProfileDialog::kFollow));
    EXPECT_TRUE(greyed(menu, ProfileDialog::kDirectMessage));
    EXPECT_FALSE(greyed(menu, ProfileDialog::kMention));
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(result, S_OK);
}

TEST_F(ProfileDialogTest, UnfollowingAndFollowingAgainChangeTheFriendshipOnTheService) {
  const ScreenFormScope phone("phone");  // a box tells each change, and the dialog closes
  ASSERT_NE(friendship("demo", "carol").find("true"), std::string::npos);
  for (const char16_t* done :
       {u"You are no longer following Carol Okafor.", u"You are now following Carol Okafor."}) {
    script.boxes.clear();
    const HRESULT result = show(u"carol", [](WindowHandle d) {
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kFollow));
    });
    EXPECT_EQ(result, S_OK);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].flags, ui::MB_YESNO | ui::MB_ICONQUESTION);
    EXPECT_EQ(script.boxes[1].text, done);
  }
  EXPECT_EQ(script.boxes[0].text, u"Follow Carol Okafor?");
  EXPECT_NE(friendship("demo", "carol").find("true"), std::string::npos);
}

// On a desktop the profile stays open after a change, told in passing, and offers the opposite.
TEST_F(ProfileDialogTest, OnADesktopTheProfileStaysOpenAndShowsTheNewFriendship) {
  const ScreenFormScope desktop("desktop");
  std::vector<std::u16string> lines;
  std::u16string offered;
  const HRESULT result = show(u"carol", [&](WindowHandle d) {
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kFollow));
    ASSERT_TRUE(ui::isWindow(d));
    lines = ui::passingLines(d);
    offered = ui::menuItemText(openMenu(d), 0, ui::MF_BYPOSITION);
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kFollow));
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"You are no longer following Carol Okafor."}));
  EXPECT_EQ(offered, res::string(232));  // Follow
  ASSERT_EQ(script.boxes.size(), 2u);     // the two questions only
  EXPECT_EQ(script.boxes[1].text, u"Follow Carol Okafor?");
  EXPECT_EQ(ui::lastPassingLine(), u"You are now following Carol Okafor.");
  EXPECT_NE(friendship("demo", "carol").find("true"), std::string::npos);
}

// A server that makes the change and still answers with an error (as GNU social answers a repeated
// unfollow with 500): the friendship test shows the user got what they asked for.
TEST_F(ProfileDialogTest, AChangeMadeButRefusedIsReportedAsDone) {
  const ScreenFormScope phone("phone");
  postFault("/friendships/destroy.xml", "done:500");
  postFault("/friendships/create.xml", "done:500");
  for (const char16_t* done :
       {u"You are no longer following Carol Okafor.", u"You are now following Carol Okafor."}) {
    script.boxes.clear();
    EXPECT_EQ(show(u"carol",
                   [](WindowHandle d) {
                     ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kFollow));
                   }),
              S_OK);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].text, done);
  }
  EXPECT_NE(friendship("demo", "carol").find("true"), std::string::npos);
}

TEST_F(ProfileDialogTest, AnsweringNoOrAFailedRequestKeepsTheDialogAndTheFriendship) {
  postFault("/friendships/destroy.xml", "status:500");
  for (int answer : {IDNO, IDYES}) {
    script.answerQuestions(answer);
    script.boxes.clear();
    bool stillOpen = false;
    show(u"carol", [&](WindowHandle d) {
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kFollow));
      stillOpen = ui::isWindow(d);
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    EXPECT_TRUE(stillOpen) << answer;
    const std::vector<std::u16string> expected =
        answer == IDNO ? std::vector<std::u16string>{u"Stop following Carol Okafor?"}
                       : std::vector<std::u16string>{u"Stop following Carol Okafor?",
                                                     u"The server said: Injected fault."};
    EXPECT_EQ(script.boxTexts(), expected);
  }
  EXPECT_NE(friendship("demo", "carol").find("true"), std::string::npos);
}

// The 2010 server has no blocks: it does not know the request, and the user is told that rather
// than that something failed; the dialog stays and still offers the block.
TEST_F(ProfileDialogTest, AServerWithoutBlocksSaysItCannotBlock) {
  std::u16string offered;
  show(u"carol", [&](WindowHandle d) {
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kBlock));
    ASSERT_TRUE(ui::isWindow(d));
    offered = ui::menuItemText(openMenu(d), ProfileDialog::kBlock, ui::MF_BYCOMMAND);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(script.boxTexts(),
            (std::vector<std::u16string>{
                u"Block Carol Okafor? Their statuses leave your timelines and they cannot follow "
                u"you.",
                u"This server cannot block users."}));
  EXPECT_EQ(offered, u"Block @carol");
}

TEST_F(ProfileDialogTest, AFailedFriendshipTestLeavesTheProfileWithoutFollowing) {
  postFault("/friendships/exists.xml", "status:503");
  show(u"carol", [&](WindowHandle d) {
    EXPECT_TRUE(greyed(openMenu(d), ProfileDialog::kFollow));
    // A follow command that still arrives says it cannot be done.
    ui::sendMessage(d, WM_COMMAND, ProfileDialog::kFollow, 0);
    EXPECT_TRUE(ui::isWindow(d));
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  // Exactly one message is expected, the one for the command sent by hand: the failed friendship
  // test greys the item without telling the user.
  EXPECT_EQ(script.boxTexts(), std::vector<std::u16string>{res::string(226)});
}

// Only an answer with the server's own words is quoted: a profile that gets no answer, or one the
// server cannot give for another reason, is told as such.
TEST_F(ProfileDialogTest, AProfileTheServerDidNotRefuseIsAGeneralFailure) {
  struct Case {
    const char* fault;
    std::u16string message;
  };
  const Case cases[] = {
      {"drop", res::string(226)},
      {"truncate", res::string(226)},
      {"status:503", u"The server said: Injected fault."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    postFault("/users/show.xml", c.fault);
    script.boxes.clear();
    EXPECT_TRUE(FAILED(show(u"carol", [](WindowHandle d) { ui::endDialog(d, IDOK); })));
    EXPECT_EQ(script.boxTexts(), std::vector<std::u16string>{c.message});
  }
}

TEST_F(ProfileDialogTest, AUserWithoutALocationHasNoMap) {
  std::u16string withoutPlace;
  // Looks for a suitable user instead of fixing one: i = 9 gives "reader09", i = 10 gives
  // "reader10", and the loop stops at the first empty location.
  for (int i = 1; i <= 25 && withoutPlace.empty(); ++i) {
    const std::string name = (i < 10 ? "reader0" : "reader") + std::to_string(i);
    const auto answer = parseXmlAnswer("users/show.xml?screen_name=" + name);
    if (answer && answer->childText("location").empty()) withoutPlace = text::fromUtf8(name);
  }
  // Without such a user the map check would have nothing to prove, so the test fails here.
  ASSERT_FALSE(withoutPlace.empty());
  show(withoutPlace, [&](WindowHandle d) {
    EXPECT_TRUE(greyed(openMenu(d), ProfileDialog::kMap));
    ui::testing::pressKey(d, VK_ESCAPE);
  });
}

// The large picture (a tap on the picture or its menu item) and the map of the location come from
// the library: each reaches it and shows something, a viewer or a message, never nothing.
TEST_F(ProfileDialogTest, ThePictureAndTheMapAreLeftToTheLibrary) {
  constexpr int kViewer = 460;
  // Three requests follow and each may open a viewer, so three scripts stand ready to close them.
  for (int i = 0; i < 3; ++i) {
    script.on(kViewer, [](WindowHandle d) { ui::testing::pressKey(d, VK_ESCAPE); });
  }
  show(u"carol", [&](WindowHandle d) {
    ui::testing::tap(ui::control(d, ProfileDialog::kPicture), Point{5, 5});
    EXPECT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kLargePicture));
    EXPECT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, ProfileDialog::kMap));
    EXPECT_TRUE(ui::isWindow(d));
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  const auto viewers = std::count(script.dialogs.begin(), script.dialogs.end(), kViewer);
  // Viewers and messages together must make three, for example two viewers and one message; a
  // request that showed nothing would leave the sum at two.
  EXPECT_EQ(script.boxes.size() + static_cast<std::size_t>(viewers), 3u);
}

// Names that are no user of the service, some of them shaped to change the request or the path of
// the answer's file: each is told as no such user in the server's words, with no dialog, and no
// file outside the cache.
TEST_F(ProfileDialogTest, AProfileThatCannotBeLoadedIsToldAndShowsNoDialog) {
  for (const char16_t* name : {u"nobody_here", u"carol&screen_name=demo", u"../../outside",
                               u"carol/../demo", u"carol#x"}) {
    script.boxes.clear();
    script.dialogs.clear();
    EXPECT_TRUE(FAILED(show(name, [](WindowHandle d) { ui::endDialog(d, IDOK); })))
        << text::toUtf8(name);
    EXPECT_TRUE(script.dialogs.empty()) << text::toUtf8(name);
    EXPECT_EQ(script.boxTexts(),
              std::vector<std::u16string>{u"There is no user \"" + std::u16string(name) +
                                          u"\". The server said: Not found"});
  }
  EXPECT_FALSE(std::filesystem::exists(environment->folder / "outside.xml"));
  EXPECT_FALSE(std::filesystem::exists(environment->folder / "cache" / "outside.xml"));
}

TEST_F(ProfileDialogTest, MentionAndMessageAreCarriedOutWithTheNameAsTheServiceSpellsIt) {
  // The lookups below ask for "Carol", while the expected calls carry "carol", the spelling in the
  // service's answer. The mention also has a space after the name.
  const struct {
    int command;
    std::u16string call;
  } cases[] = {
      {ProfileDialog::kMention, u"compose [@carol ] -"},
      {ProfileDialog::kDirectMessage, u"direct carol"},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    script.on(ProfileDialog::kTemplateId, [&](WindowHandle d) {
      // Choosing either command closes the dialog, and ShowUserAndAct then passes the action on to
      // the host.
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, c.command));
    });
    EXPECT_EQ(ShowUserAndAct(context(), ownerWindow(), u"Carol"), S_OK);
    EXPECT_EQ(host.calls, std::vector<std::u16string>{c.call});
  }
  // An empty or null name is refused before any dialog, message or host call.
  EXPECT_EQ(ShowUserAndAct(context(), ownerWindow(), u""), E_INVALIDARG);
  EXPECT_EQ(ShowUserAndAct(context(), ownerWindow(), nullptr), E_INVALIDARG);
  // The one call left is from the last round of the loop, so the two refused names added none.
  EXPECT_EQ(host.calls.size(), 1u);
  EXPECT_TRUE(script.boxes.empty());
}

}  // namespace
}  // namespace user_views_test
