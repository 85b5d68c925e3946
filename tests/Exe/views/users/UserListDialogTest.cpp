// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Exe/timeline/UserProfile.h"
#include "Exe/views/ThemeColours.h"
#include "Exe/views/UserListDialog.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Screen.h"
#include "tests/Exe/views/users/UserViewsFixture.h"

namespace user_views_test {
namespace {

constexpr int kNextKey = 0;
constexpr int kMenuKey = 1;
constexpr int kMenuCommand = 599;

WindowHandle listOf(WindowHandle dialog) { return ui::control(dialog, kListControlId); }

class UserListDialogTest : public UserViewsTest {
 protected:
  // Runs the list of screenName's friends or followers with steps acting on it.
  HRESULT run(const std::u16string& screenName, bool friends,
              std::function<void(WindowHandle, UserListView&)> steps) {
    UserProfile user;
    EXPECT_EQ(user.setScreenName(screenName.c_str()), S_OK);
    UserListDialog dialog(context(), user, friends);
    script.on(UserListDialog::kTemplateId, [&](WindowHandle d) { steps(d, dialog.view()); });
    const std::intptr_t result = dialog.Run(ownerWindow());
    return result == IDOK ? S_OK : (result == kLeftOpen ? E_UNEXPECTED : E_FAIL);
  }
  static std::vector<std::u16string> names(UserListView& view) {
    std::vector<std::u16string> shown;
    for (int i = 0; i < view.ItemCount(); ++i) {
      const auto user = view.RowProfile(static_cast<std::size_t>(i));
      shown.push_back(user ? user->screenName() : u"?");
    }
    return shown;
  }
  static bool nextEnabled(WindowHandle dialog) {
    return ui::isSoftKeyEnabled(ui::menuBarOf(dialog), UserListDialog::kNextPage);
  }
  // Whether the menu offers the previous page, as the menu shows it when it opens.
  static bool previousEnabled(WindowHandle dialog) {
    const ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(dialog), kMenuCommand);
    ui::sendMessage(dialog, WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), 0);
    return !(ui::menuItemState(menu, UserListDialog::kPreviousPage, ui::MF_BYCOMMAND) &
             ui::MF_GRAYED);
  }

  Script script;
};

// Pages of ten, the next-page key enabled exactly while another page follows; every user once.
// "Previous page" then goes back through the same pages to the first, where it is greyed.
TEST_F(UserListDialogTest, PagesThroughTheWholeListAndBackAndGreysTheKeysAtTheEnds) {
  const struct {
    std::u16string user;
    bool friends;
    std::u16string title;
    std::vector<int> pages;
  } cases[] = {
      {u"demo", false, u"Followers of demo", {10, 10, 5}},
      {u"demo", true, u"People demo follows", {10, 2}},
      {u"carol", true, u"People carol follows", {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::toUtf8(c.title));
    std::vector<int> pages;
    std::vector<bool> keys;
    std::set<std::u16string> everyone;
    std::vector<std::vector<std::u16string>> forward;
    std::vector<std::vector<std::u16string>> back;
    bool previousOnFirst = true;
    run(c.user, c.friends, [&](WindowHandle d, UserListView& view) {
      EXPECT_EQ(ui::text(d), c.title);
      previousOnFirst = previousEnabled(d);
      do {
        pages.push_back(view.ItemCount());
        keys.push_back(nextEnabled(d));
        forward.push_back(names(view));
        for (const auto& name : names(view)) everyone.insert(name);
        EXPECT_EQ(view.GetSelectedIndex(), 0);
      } while (ui::testing::pressSoftKey(d, kNextKey));
      back.push_back(names(view));
      while (previousEnabled(d)) {
        ui::testing::chooseMenuItem(d, kMenuKey, UserListDialog::kPreviousPage);
        back.push_back(names(view));
      }
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    EXPECT_FALSE(previousOnFirst);
    EXPECT_EQ(pages, c.pages);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, forward);
    std::vector<bool> expectedKeys(c.pages.size(), true);
    expectedKeys.back() = false;
    EXPECT_EQ(keys, expectedKeys);
    int total = 0;
    for (int n : c.pages) total += n;
    EXPECT_EQ(everyone.size(), static_cast<std::size_t>(total));
  }
  EXPECT_TRUE(script.boxes.empty());
}

// Demo follows someone while their friends are read: the pages, counted by offset from the newest,
// shift by one, and the server sends the last user of the first page again on the second. The
// list shows that user once.
TEST_F(UserListDialogTest, AUserSentOnTwoPagesIsShownOnce) {
  std::string newcomer;
  for (int i = 10; i <= 25 && newcomer.empty(); ++i) {
    const std::string name = "reader" + std::to_string(i);
    if (friendship("demo", name).find("false") != std::string::npos) newcomer = name;
  }
  ASSERT_FALSE(newcomer.empty());
  const auto write = [&](const std::string& path) {
    return client.request(text::fromUtf8(service().url(path + "?id=" + newcomer)), u"POST", true,
                          true, true, nullptr, nullptr);
  };
  std::vector<std::u16string> first;
  std::vector<std::u16string> second;
  run(u"demo", true, [&](WindowHandle d, UserListView& view) {
    first = names(view);
    ASSERT_EQ(write("friendships/create.xml"), S_OK);
    ui::testing::pressSoftKey(d, kNextKey);
    second = names(view);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  ASSERT_EQ(write("friendships/destroy.xml"), S_OK);
  EXPECT_EQ(first.size(), 10u);
  EXPECT_EQ(second.size(), 2u);  // of the three sent, one was on the first page
  for (const auto& name : second) {
    EXPECT_EQ(std::count(first.begin(), first.end(), name), 0) << text::toUtf8(name);
  }
}

TEST_F(UserListDialogTest, AFailedLaterPageKeepsTheShownOne) {
  std::vector<std::u16string> first;
  std::vector<std::u16string> afterFailure;
  std::vector<std::u16string> second;
  bool keyAfterFailure = false;
  run(u"demo", false, [&](WindowHandle d, UserListView& view) {
    first = names(view);
    // Posted only after the first page has loaded, so that just the request for the second one
    // fails.
    postFault("/statuses/followers.xml", "status:502");
    ui::testing::pressSoftKey(d, kNextKey);
    afterFailure = names(view);
    // The key must stay enabled after the failure, or the user could not try the same page again.
    keyAfterFailure = nextEnabled(d);
    clearFaults();
    // With the fault gone, the same key must fetch the second page: ten names again, but different
    // ones.
    ui::testing::pressSoftKey(d, kNextKey);
    second = names(view);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(first.size(), 10u);
  EXPECT_EQ(afterFailure, first);
  EXPECT_TRUE(keyAfterFailure);
  EXPECT_EQ(second.size(), 10u);
  EXPECT_NE(second, first);
  EXPECT_EQ(script.boxTexts(), std::vector<std::u16string>{res::string(226)});
}

TEST_F(UserListDialogTest, AFirstPageThatFailsClosesTheDialog) {
  // An answer that arrives but cannot be parsed counts as a failed load. The path is that of the
  // friends list, which the true passed below selects.
  postFault("/statuses/friends.xml", "malformed");
  UserProfile user;
  ASSERT_EQ(user.setScreenName(u"demo"), S_OK);
  EXPECT_EQ(showUserList(context(), ownerWindow(), user, true), E_FAIL);
  EXPECT_TRUE(script.dialogs.empty());  // it ended before it was shown
  EXPECT_EQ(script.boxTexts(), std::vector<std::u16string>{res::string(226)});
}

TEST_F(UserListDialogTest, ReturnOrATapOnARowOpensThatUsersProfile) {
  std::vector<std::u16string> shown;
  run(u"demo", true, [&](WindowHandle d, UserListView& view) {
    shown = names(view);
    // Return acts on the selected row, which is row 0 in a newly opened list.
    ui::testing::pressKey(listOf(d), VK_RETURN);
    Rect row;
    // Row 2 is not the selected one, so the tap has to find its row from the point, 4 pixels
    // inside the top left corner.
    ASSERT_TRUE(ui::listview::itemRect(listOf(d), 2, ui::listview::LVIR_BOUNDS, row));
    ui::testing::tap(listOf(d), Point{row.left + 4, row.top + 4});
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  // Guards the index 2 used below. Both calls are expected from one run, so opening the first
  // profile must leave the list open.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"user " + shown[0], u"user " + shown[2]}));
}

// One row drawn onto a surface (96 dpi: M 3, G 5, A 52): system colours, the location in grey
// unless the row is selected, and the text at the left edge when pictures are off.
class UserRowDrawTest : public UserListDialogTest {
 protected:
  static int inked(ui::ImageSurface& surface, const Rect& area, Colour ink) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const Colour c = surface.pixel(x, y);
        const int d = std::abs(redOf(c) - redOf(ink)) + std::abs(greenOf(c) - greenOf(ink)) +
                      std::abs(blueOf(c) - blueOf(ink));
        if (d <= 30) ++count;
      }
    }
    return count;
  }
  struct Drawn {
    std::unique_ptr<ui::ImageSurface> surface;
    Rect row;
    int header = 0;
  };
  // Until the rows' pictures have arrived, so that drawings made one after the other show the same.
  static void waitForPictures(UserListView& view) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (view.avatarWorkerRunning() && std::chrono::steady_clock::now() < end) {
      ui::testing::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ui::testing::processEvents();
    EXPECT_FALSE(view.avatarWorkerRunning());
  }
  static Drawn draw(UserListView& view, bool selected) {
    Drawn drawn;
    EXPECT_TRUE(ui::listview::itemRect(view.window(), 0, ui::listview::LVIR_BOUNDS, drawn.row));
    drawn.surface =
        std::make_unique<ui::ImageSurface>(drawn.row.right, drawn.row.bottom, rgb(1, 2, 3));
    DrawItemRecord record;
    record.controlId = kListControlId;
    record.itemId = 0;
    record.itemState = selected ? ODS_SELECTED : 0;
    record.dc = &drawn.surface->dc();
    record.rect = drawn.row;
    record.itemData = view.GetItemRecord(0);
    EXPECT_EQ(view.DrawItem(record), S_OK);
    drawn.header = view.headerLineHeight();
    return drawn;
  }
};

TEST_F(UserRowDrawTest, SelectionColoursAndTheGreyLocationLine) {
  const Colour grey = ui::systemColour(ui::COLOR_GRAYTEXT);
  const Colour highlightText = ui::systemColour(ui::COLOR_HIGHLIGHTTEXT);
  run(u"demo", true, [&](WindowHandle d, UserListView& view) {
    auto user = view.RowProfile(0);
    ASSERT_TRUE(user);
    user->setLocation(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    for (bool selected : {false, true}) {
      SCOPED_TRACE(selected);
      Drawn drawn = draw(view, selected);
      const Rect& row = drawn.row;
      const int h = drawn.header;
      const Rect location{3 + 52 + 5, row.top + 3 * h, row.right - 3, row.top + 4 * h};
      EXPECT_EQ(drawn.surface->pixel(row.right - 2, row.bottom - 3),
                selected ? ThemeColours::colour(0, ThemeColours::kSelectedBackground)
                         : ui::systemColour(ui::COLOR_WINDOW));
      EXPECT_EQ(inked(*drawn.surface, location, grey) > 0, !selected);
      if (selected) {
        EXPECT_GT(inked(*drawn.surface, location, highlightText), 0);
      }
      // A location far wider than the row stops short of the right margin.
      const Rect beyond{row.right - 3, row.top + 3 * h, row.right, row.top + 4 * h};
      EXPECT_EQ(inked(*drawn.surface, beyond, selected ? highlightText : grey), 0);
    }
    settings.Images = 0;
    Drawn plain = draw(view, false);
    const int h = plain.header;
    // Without pictures the screen name starts at the left margin, where the picture would be.
    const Rect picture{0, plain.row.top, 3 + 52, plain.row.top + h};
    EXPECT_GT(inked(*plain.surface, picture, ui::systemColour(ui::COLOR_WINDOWTEXT)), 0);
    settings.Images = 1;
    ui::testing::pressKey(d, VK_ESCAPE);
  });
}

// Images is a flag, as the settings read it (a stored 5 is on) and the timelines draw it: any value
// but 0 shows the pictures. The user rows once took only 1 for on, and with another value laid the
// text over where the picture goes and left the row without its separator.
TEST_F(UserRowDrawTest, AnyImagesValueButZeroDrawsThePictures) {
  run(u"demo", true, [&](WindowHandle d, UserListView& view) {
    waitForPictures(view);
    Drawn on = draw(view, false);
    settings.Images = 2;
    Drawn other = draw(view, false);
    settings.Images = 1;
    const Rect& row = on.row;
    int differing = 0;
    for (int y = row.top; y < row.bottom; ++y) {
      for (int x = row.left; x < row.right; ++x) {
        if (on.surface->pixel(x, y) != other.surface->pixel(x, y)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
}

}  // namespace
}  // namespace user_views_test
