// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Utils/options/DisplayOptionsPage.h"
#include "Utils/options/OptionEntries.h"
#include "Utils/options/RefreshOptionsPage.h"
#include "Utils/options/RetweetOptionsPage.h"
#include "Utils/options/TimelineOptionsPage.h"
#include "tests/Exe/settings/dialogs/DialogScript.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"

namespace {

constexpr int kOkKey = 0;
constexpr int kCancelKey = 1;

using Entry = HRESULT (*)(WindowHandle, Settings*);

// The fields the pages edit, to tell what a run changed.
struct Snapshot {
  // A new setting edited by a page has to be added here and to the constructor, or a change to it
  // goes unseen by the cancel test.
  std::int32_t font, theme, names, wrap, tweets, startup, images, proxy, refresh, lar, sounds,
      roaming, legacyRT, rtdso;
  explicit Snapshot(const Settings& s)
      : font(s.Font),
        theme(s.Theme),
        names(s.ShowScreenNames),
        wrap(s.WrapList),
        tweets(s.Tweets),
        startup(s.Startup),
        images(s.Images),
        proxy(s.Skweezer),
        refresh(s.Refresh),
        lar(s.LAR),
        sounds(s.Sounds),
        roaming(s.RoamingCheck),
        legacyRT(s.LegacyRT),
        rtdso(s.RTDSO) {}
  // Compares every field listed above, so one stray write is enough to differ.
  bool operator==(const Snapshot&) const = default;
};

// Gives the position of the choice in the list, not the value it stands for: 5 minutes is shown as
// 2.
int shown(WindowHandle page, int list) { return ui::choice::selection(ui::control(page, list)); }

// Reads the texts in list order, so the callers can check the count and the first and last.
std::vector<std::u16string> choices(WindowHandle page, int list) {
  std::vector<std::u16string> texts;
  const WindowHandle control = ui::control(page, list);
  for (int i = 0; i < ui::choice::count(control); ++i) {
    texts.push_back(ui::choice::itemText(control, i));
  }
  return texts;
}

// Runs entry on settings; steps act on the page once it is up.
HRESULT runPage(Entry entry, int templateId, Settings& settings, DialogScript::Steps steps,
                int* opened = nullptr) {
  // The script must exist before the entry is called and outlive it, because the entry returns
  // only after the page is closed.
  DialogScript script(templateId, std::move(steps));
  const HRESULT result = entry(nullptr, &settings);
  if (opened) *opened = script.dialogsOpened();
  return result;
}

// A hand-edited value no choice offers shows as the nearest choice, and OK without touching
// anything stores that choice, never the odd value.
struct StoredCase {
  const char* name;
  Entry entry;
  int templateId;
  int list;
  std::function<void(Settings&)> store;
  // A position in the list, while expectStored is the value in the record. For 30 tweets these are
  // 0 and 20.
  int expectShown;
  // Returns one number, so a choice that sets two fields has to combine them.
  std::function<std::int32_t(const Settings&)> field;
  std::int32_t expectStored;
};

// Test names carry the case's name; so does the printed parameter.
void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

class OptionValuesTest : public ::testing::TestWithParam<StoredCase> {};

// Each page shows the choice the program acts on (for Font and Startup: the size the list draws and
// the view that opens, not the nearest value), and OK stores that choice.
TEST_P(OptionValuesTest, ShowsTheChoiceInEffectAndOkStoresIt) {
  const StoredCase& c = GetParam();
  Settings settings;
  c.store(settings);
  int seen = -2;
  const HRESULT result = runPage(c.entry, c.templateId, settings, [&](WindowHandle page) {
    seen = shown(page, c.list);
    ui::testing::pressSoftKey(page, kOkKey);
  });
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(seen, c.expectShown);
  EXPECT_EQ(c.field(settings), c.expectStored);
}

const int kFont = DisplayOptionsPage::kFontList;
const int kTheme = DisplayOptionsPage::kThemeList;
const int kNames = DisplayOptionsPage::kNamesList;
const int kTweets = TimelineOptionsPage::kTweetsList;
const int kStartup = TimelineOptionsPage::kStartupList;
const int kInterval = RefreshOptionsPage::kIntervalList;
const int kStyle = RetweetOptionsPage::kStyleList;
constexpr int kDisplay = DisplayOptionsPage::kTemplateId;
constexpr int kTimeline = TimelineOptionsPage::kTemplateId;
constexpr int kRefresh = RefreshOptionsPage::kTemplateId;
constexpr int kRetweet = RetweetOptionsPage::kTemplateId;
constexpr Entry kDisplayEntry = options::EditDisplayOptions;
constexpr Entry kTimelineEntry = options::EditTimelineOptions;
constexpr Entry kRefreshEntry = options::EditRefreshOptions;
constexpr Entry kRetweetEntry = options::EditRetweetOptions;

INSTANTIATE_TEST_SUITE_P(
    Pages, OptionValuesTest,
    ::testing::Values(
        // A stored 7 draws 10-point rows: the page showed 12 points and OK made the rows 12 points.
        StoredCase{"FontTooLarge", kDisplayEntry, kDisplay, kFont, [](Settings& s) { s.Font = 7; },
                   0, [](const Settings& s) { return s.Font; }, 0},
        StoredCase{"FontLargest", kDisplayEntry, kDisplay, kFont, [](Settings& s) { s.Font = 2; },
                   2, [](const Settings& s) { return s.Font; }, 2},
        StoredCase{"FontNegative", kDisplayEntry, kDisplay, kFont, [](Settings& s) { s.Font = -1; },
                   0, [](const Settings& s) { return s.Font; }, 0},
        StoredCase{"ThemeKept", kDisplayEntry, kDisplay, kTheme, [](Settings& s) { s.Theme = 4; },
                   4, [](const Settings& s) { return std::int32_t{s.Theme}; }, 4},
        StoredCase{"ThemeTooLarge", kDisplayEntry, kDisplay, kTheme,
                   [](Settings& s) { s.Theme = 40; }, 6,
                   [](const Settings& s) { return std::int32_t{s.Theme}; }, 6},
        StoredCase{"AnyNonZeroIsScreenNames", kDisplayEntry, kDisplay, kNames,
                   [](Settings& s) { s.ShowScreenNames = 5; }, 1,
                   [](const Settings& s) { return s.ShowScreenNames; }, 1},
        StoredCase{"TweetsBetweenChoices", kTimelineEntry, kTimeline, kTweets,
                   [](Settings& s) { s.Tweets = 30; }, 0,
                   [](const Settings& s) { return s.Tweets; }, 20},
        StoredCase{"TweetsAboveTheLast", kTimelineEntry, kTimeline, kTweets,
                   [](Settings& s) { s.Tweets = 900; }, 3,
                   [](const Settings& s) { return s.Tweets; }, 200},
        StoredCase{"StartupSentMessages", kTimelineEntry, kTimeline, kStartup,
                   [](Settings& s) { s.Startup = 4; }, 2,
                   [](const Settings& s) { return s.Startup; }, 3},
        // A stored 9 opens the friends timeline: the page showed Favorites and OK made it so.
        StoredCase{"StartupTooLarge", kTimelineEntry, kTimeline, kStartup,
                   [](Settings& s) { s.Startup = 9; }, 0,
                   [](const Settings& s) { return s.Startup; }, 1},
        StoredCase{"StartupFavorites", kTimelineEntry, kTimeline, kStartup,
                   [](Settings& s) { s.Startup = 5; }, 3,
                   [](const Settings& s) { return s.Startup; }, 5},
        StoredCase{"StartupZero", kTimelineEntry, kTimeline, kStartup,
                   [](Settings& s) { s.Startup = 0; }, 0,
                   [](const Settings& s) { return s.Startup; }, 1},
        // A hand-edited 7 minutes must not quietly turn the background checks off.
        StoredCase{"RefreshBetweenChoices", kRefreshEntry, kRefresh, kInterval,
                   [](Settings& s) { s.Refresh = 7; }, 2,
                   [](const Settings& s) { return std::int32_t{s.Refresh}; }, 5},
        StoredCase{"RefreshOff", kRefreshEntry, kRefresh, kInterval,
                   [](Settings& s) { s.Refresh = 0; }, 0,
                   [](const Settings& s) { return std::int32_t{s.Refresh}; }, 0},
        StoredCase{"RefreshNegative", kRefreshEntry, kRefresh, kInterval,
                   [](Settings& s) { s.Refresh = -30; }, 0,
                   [](const Settings& s) { return std::int32_t{s.Refresh}; }, 0},
        StoredCase{"RefreshTooLarge", kRefreshEntry, kRefresh, kInterval,
                   [](Settings& s) { s.Refresh = 1440; }, 5,
                   [](const Settings& s) { return std::int32_t{s.Refresh}; }, 60},
        StoredCase{"RetweetQuotedKeptAndChosen", kRetweetEntry, kRetweet, kStyle,
                   [](Settings& s) { s.LegacyRT = 3; }, 0,
                   [](const Settings& s) { return s.LegacyRT * 10 + s.RTDSO; }, 11},
        StoredCase{"RetweetServiceKeptAndChosen", kRetweetEntry, kRetweet, kStyle,
                   [](Settings& s) { s.LegacyRT = 0; }, 1,
                   [](const Settings& s) { return s.LegacyRT * 10 + s.RTDSO; }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionPagesTest, EachListOffersItsStringsInOrder) {
  Settings settings;
  runPage(kDisplayEntry, kDisplay, settings, [](WindowHandle page) {
    EXPECT_EQ(ui::text(page), std::u16string(res::string(DisplayOptionsPage::kTitleString)));
    const std::vector<std::u16string> themes = choices(page, kTheme);
    // An assertion rather than an expectation, because front and back are undefined on an empty
    // list.
    ASSERT_EQ(themes.size(), 7u);
    // The span from 215 to 221 is seven ids, matching the seven choices, so a shifted list shows
    // at one of its ends.
    EXPECT_EQ(themes.front(), std::u16string(res::string(215)));
    EXPECT_EQ(themes.back(), std::u16string(res::string(221)));
    EXPECT_EQ(choices(page, kFont).size(), 3u);
    EXPECT_EQ(choices(page, kNames).size(), 2u);
    // Leaves without storing, so the next page opens on the same defaults.
    ui::testing::pressSoftKey(page, kCancelKey);
  });
  runPage(kRefreshEntry, kRefresh, settings, [](WindowHandle page) {
    const std::vector<std::u16string> intervals = choices(page, kInterval);
    ASSERT_EQ(intervals.size(), 6u);
    EXPECT_EQ(intervals.front(), std::u16string(res::string(170)));
    ui::testing::pressSoftKey(page, kCancelKey);
  });
}

TEST(OptionPagesTest, OkStoresEveryControlOfThePage) {
  Settings settings;
  // Starts at 1 so that clearing the box makes a change that can be seen in the record.
  settings.WrapList = 1;
  EXPECT_EQ(runPage(kDisplayEntry, kDisplay, settings,
                    [](WindowHandle page) {
                      ui::choice::setSelection(ui::control(page, kTheme), 1);
                      ui::choice::setSelection(ui::control(page, kFont), 2);
                      ui::choice::setSelection(ui::control(page, kNames), 1);
                      ui::button::setCheck(ui::control(page, DisplayOptionsPage::kWrapListBox),
                                           false);
                      // Ctrl with Enter has to work like the OK soft key, which the two later
                      // pages use.
                      ui::testing::pressKey(page, VK_RETURN, ui::testing::kControl);
                    }),
            S_OK);
  EXPECT_EQ(settings.Theme, 1);
  EXPECT_EQ(settings.Font, 2);
  EXPECT_EQ(settings.ShowScreenNames, 1);
  EXPECT_EQ(settings.WrapList, 0);

  // A non-zero start makes the later 0 proof that the first choice was stored.
  settings.Refresh = 15;
  EXPECT_EQ(
      runPage(kRefreshEntry, kRefresh, settings,
              [](WindowHandle page) {
                ui::choice::setSelection(ui::control(page, kInterval), 0);
                ui::button::setCheck(ui::control(page, RefreshOptionsPage::kSoundsBox), false);
                ui::button::setCheck(ui::control(page, RefreshOptionsPage::kSkipFriendsBox), true);
                ui::testing::pressSoftKey(page, kOkKey);
              }),
      S_OK);
  EXPECT_EQ(settings.Refresh, 0);
  EXPECT_EQ(settings.Sounds, 0);
  EXPECT_EQ(settings.LAR, 1);
  // The steps do not touch this box, so the 1 is the value it was shown with.
  EXPECT_EQ(settings.RoamingCheck, 1);

  EXPECT_EQ(runPage(kTimelineEntry, kTimeline, settings,
                    [](WindowHandle page) {
                      ui::choice::setSelection(ui::control(page, kTweets), 2);
                      ui::choice::setSelection(ui::control(page, kStartup), 3);
                      ui::button::setCheck(ui::control(page, TimelineOptionsPage::kProxyBox), true);
                      ui::testing::pressSoftKey(page, kOkKey);
                    }),
            S_OK);
  // Position 2 of the tweets list stands for 100 and position 3 of the startup list for 5.
  EXPECT_EQ(settings.Tweets, 100);
  EXPECT_EQ(settings.Startup, 5);
  EXPECT_EQ(settings.Skweezer, 1);
  EXPECT_EQ(settings.Images, 1);
}

// Every control changed, then the page is left without OK: nothing of it reaches the record.
TEST(OptionPagesTest, CancelAndEscapeStoreNothing) {
  struct Page {
    Entry entry;
    int templateId;
  };
  const Page pages[] = {{kDisplayEntry, kDisplay},
                        {kTimelineEntry, kTimeline},
                        {kRefreshEntry, kRefresh},
                        {kRetweetEntry, kRetweet}};
  // Ids from all four pages together; each page holds some of them, and the null checks below skip
  // the rest.
  const int lists[] = {kFont, kTheme, kNames, kTweets, kStartup, kInterval, kStyle};
  const int boxes[] = {DisplayOptionsPage::kWrapListBox, TimelineOptionsPage::kImagesBox,
                       TimelineOptionsPage::kProxyBox,   RefreshOptionsPage::kSkipFriendsBox,
                       RefreshOptionsPage::kSoundsBox,   RefreshOptionsPage::kRoamingBox};
  for (const bool escape : {false, true}) {
    for (const Page& p : pages) {
      // A new record for each run keeps one page's changes out of the next comparison.
      Settings settings;
      const Snapshot before(settings);
      const HRESULT result = runPage(p.entry, p.templateId, settings, [&](WindowHandle page) {
        for (int list : lists) {
          const WindowHandle control = ui::control(page, list);
          if (control) ui::choice::setSelection(control, ui::choice::count(control) - 1);
        }
        for (int box : boxes) {
          const WindowHandle control = ui::control(page, box);
          // Inverting, instead of setting a fixed state, changes the box whatever it showed.
          if (control) ui::button::setCheck(control, !ui::button::isChecked(control));
        }
        if (escape) {
          ui::testing::pressKey(page, VK_ESCAPE);
        } else {
          ui::testing::pressSoftKey(page, kCancelKey);
        }
      });
      // Leaving without OK is reported as E_FAIL, unlike the cache page's entry, which returns
      // S_OK.
      EXPECT_EQ(result, E_FAIL) << p.templateId << (escape ? " escape" : " cancel");
      EXPECT_TRUE(Snapshot(settings) == before) << p.templateId;
    }
  }
}

TEST(OptionPagesTest, RetweetExplanationFollowsTheChoice) {
  Settings settings;  // quoted retweets, not chosen yet
  runPage(kRetweetEntry, kRetweet, settings, [](WindowHandle page) {
    const WindowHandle explanation = ui::control(page, RetweetOptionsPage::kExplanation);
    // String 339 goes with position 0 and string 340 with position 1.
    EXPECT_EQ(ui::text(explanation), std::u16string(res::string(339)));
    const WindowHandle style = ui::control(page, kStyle);
    ui::setFocus(style);
    // A key press changes the choice as a user would, so the page itself has to notice it and
    // replace the explanation.
    ui::testing::pressKey(style, VK_DOWN);
    EXPECT_EQ(ui::choice::selection(style), 1);
    EXPECT_EQ(ui::text(explanation), std::u16string(res::string(340)));
    ui::testing::pressSoftKey(page, kOkKey);
  });
  // Position 1 is stored as LegacyRT 0 with RTDSO 1, the same pair as in the table above.
  EXPECT_EQ(settings.LegacyRT, 0);
  EXPECT_EQ(settings.RTDSO, 1);
}

TEST(OptionPagesTest, WithoutARecordNoPageOpens) {
  int opened = -1;
  for (Entry entry : {kDisplayEntry, kTimelineEntry, kRefreshEntry, kRetweetEntry}) {
    // No page should come up, so the script has nothing to do and serves to count dialogs.
    DialogScript script(0, [](WindowHandle) {});
    EXPECT_EQ(entry(nullptr, nullptr), E_INVALIDARG);
    opened = script.dialogsOpened();
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(options::EditCacheOptions(nullptr, nullptr), E_INVALIDARG);
}

// Moving between controls visits the lists first and the check boxes after them.
TEST(OptionPagesTest, CheckBoxesComeAfterTheLists) {
  auto order = [](WindowHandle page) {
    std::vector<int> ids;
    // Walks forward from this control and stops at the end or at the first control that is not a
    // direct child of the page.
    WindowHandle at = ui::control(page, 620);
    while (at && ui::parentOf(at) == page) {
      const int id = ui::controlId(at);
      ids.push_back(id);
      at = ui::nextInOrder(at);
    }
    return ids;
  };
  // Removes the ids the test does not ask about and keeps the rest in walking order, so {5, 9, 7}
  // with {7, 5} kept gives {5, 7}. Comparing that with the expected list checks both presence and
  // order.
  auto interesting = [](std::vector<int> ids, std::vector<int> keep) {
    std::erase_if(ids,
                  [&](int id) { return std::find(keep.begin(), keep.end(), id) == keep.end(); });
    return ids;
  };
  Settings settings;
  runPage(kDisplayEntry, kDisplay, settings, [&](WindowHandle page) {
    EXPECT_EQ(interesting(order(page), {kFont, kTheme, kNames, DisplayOptionsPage::kWrapListBox}),
              (std::vector<int>{kFont, kTheme, kNames, DisplayOptionsPage::kWrapListBox}));
    ui::testing::pressSoftKey(page, kCancelKey);
  });
  runPage(kTimelineEntry, kTimeline, settings, [&](WindowHandle page) {
    const std::vector<int> ids = {kTweets, kStartup, TimelineOptionsPage::kImagesBox,
                                  TimelineOptionsPage::kProxyBox};
    // The same list says which ids to keep and in which order they must come.
    EXPECT_EQ(interesting(order(page), ids), ids);
    ui::testing::pressSoftKey(page, kCancelKey);
  });
  runPage(kRefreshEntry, kRefresh, settings, [&](WindowHandle page) {
    // The interval list comes before every control of the template.
    std::vector<int> after;
    // Starts at the interval list itself, so a control placed before it never enters the result
    // and the comparison fails.
    for (WindowHandle at = ui::control(page, kInterval); at; at = ui::nextInOrder(at)) {
      after.push_back(ui::controlId(at));
    }
    const std::vector<int> ids = {kInterval, OptionPage::kFirstLabel,
                                  RefreshOptionsPage::kSkipFriendsBox,
                                  RefreshOptionsPage::kSoundsBox, RefreshOptionsPage::kRoamingBox};
    EXPECT_EQ(interesting(after, ids), ids);
    ui::testing::pressSoftKey(page, kCancelKey);
  });
}

// A keypad phone gets a one-row list with a spinner that steps through the choices and wraps.
TEST(OptionPagesTest, OnASmartphoneTheSpinnerStepsTheList) {
  ::setenv("QUORBIT_PLATFORM", "SmartPhone", 1);
  Settings settings;
  // The last of the seven themes, so that one step forward has to wrap.
  settings.Theme = 6;
  // The platform variable is already set when the page is built. It is removed straight after the
  // run, or later tests in this process would see it too.
  const HRESULT result = runPage(kDisplayEntry, kDisplay, settings, [](WindowHandle page) {
    const WindowHandle themes = ui::control(page, kTheme);
    const WindowHandle spinner = ui::control(page, OptionPage::kSecondSpinner);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(ui::control(page, OptionPage::kFirstSpinner) != nullptr, true);
    EXPECT_EQ(ui::control(page, OptionPage::kThirdSpinner) != nullptr, true);
    EXPECT_EQ(ui::rectInParent(themes).top, 76);
    // The lists reach across the page, less the margins.
    EXPECT_EQ(ui::rectInParent(themes).left, 7);
    // On a page 240 wide the list would run from 7 to 233.
    EXPECT_EQ(ui::rectInParent(themes).right, ui::clientRect(page).width() - 7);
    // The spinner sits at the list's right edge; its right half steps forward.
    const Rect spin = ui::rectInParent(spinner);
    EXPECT_EQ(spin.right, ui::rectInParent(themes).right);
    // Three quarters across is well inside the right half: x 15 on a spinner 20 wide.
    ui::testing::tap(spinner, Point{spin.width() * 3 / 4, spin.height() / 2});
    EXPECT_EQ(ui::choice::selection(themes), 0);  // wrapped from the last
    ui::testing::pressSoftKey(page, kOkKey);
  });
  ::unsetenv("QUORBIT_PLATFORM");
  EXPECT_EQ(result, S_OK);
  // OK stores the position the spinner reached, not the 6 the page opened with.
  EXPECT_EQ(settings.Theme, 0);
}

}  // namespace
