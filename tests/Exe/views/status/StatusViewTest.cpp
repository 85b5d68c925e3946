// SPDX-License-Identifier: GPL-3.0-or-later
// The status view and the share dialog as a person uses them, over a timeline list signed in to
// the real local service, with the real utils library for favorite and delete and a recording
// opener for links and messages.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "Exe/views/NotAvailable.h"
#include "Exe/views/ProfileDialog.h"
#include "Exe/views/ShareDialog.h"
#include "Exe/views/StatusView.h"
#include "Exe/views/UserTimelineDialog.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/device/Messaging.h"
#include "Platform/registry/Key.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/ui/NotAvailable.h"
#include "tests/Exe/views/timeline/TimelineListFixture.h"
#include "tests/support/RecordingOpener.h"
#include "Platform/ui/PassingLine.h"
#include "tests/support/ScreenForm.h"

namespace timeline_test {
namespace {

constexpr std::intptr_t kLeftOpen = -2;
constexpr int kPictureViewer = 460;

// Runs the status view from the list's rows with a script in place of a person: each modal
// dialog's steps run once it is up; message boxes are recorded and answered by `answer`. A dialog
// its steps leave open is ended with kLeftOpen.
class StatusViewTest : public TimelineListTest {
 protected:
  using Steps = std::function<void(WindowHandle dialog)>;

  void SetUp() override {
    TimelineListTest::SetUp();
    ASSERT_EQ(setEndpoint(u"service", text::fromUtf8(service().url(""))), S_OK);
    ASSERT_EQ(settings.Load(), S_OK);  // the caption and the title font, as the program has them
    host->showStatus = [this](WindowHandle owner, const std::shared_ptr<StatusItem>& status,
                              TimelineKind kind) {
      StatusView view(status, kind, context());
      viewResult = view.Run(owner);
      return view.action();
    };
    ui::setModalHook([this](const ui::ModalEvent& event) { return OnModal(event); });
  }

  StatusViewContext context() {
    StatusViewContext c{.client = client, .settings = settings};
    if (withUserDialogs) {
      c.showProfile = [this](WindowHandle, std::u16string_view name, StatusAction& choice) {
        users.push_back(u"profile " + std::u16string(name));
        choice = profileChoice;
        return S_OK;
      };
      c.showTimeline = [this](WindowHandle, std::u16string_view name) {
        users.push_back(u"timeline " + std::u16string(name));
        return S_OK;
      };
    }
    return c;
  }

  int OnModal(const ui::ModalEvent& event) {
    if (event.kind == ui::ModalEvent::Kind::MessageBox) {
      boxes.push_back(event.text);
      return answer;
    }
    const WindowHandle dialog = event.window;
    auto found = steps.find(event.templateId);
    if (found == steps.end()) {
      // Another dialog (a viewer of the library): noted and closed.
      others.push_back(event.templateId);
      ui::postToUiThread([dialog] {
        if (ui::isWindow(dialog)) ui::endDialog(dialog, IDCANCEL);
      });
      return 0;
    }
    Steps run = found->second;
    const bool ends = stepsEndDialog;
    ui::postToUiThread([dialog, run, ends] {
      run(dialog);
      if (ends) return;
      ui::postToUiThread([dialog] {
        if (ui::isWindow(dialog)) ui::endDialog(dialog, kLeftOpen);
      });
    });
    return 0;
  }

  // Opens the view on row with steps; the list's result.
  HRESULT openRow(int row, Steps viewSteps) {
    steps[StatusView::kTemplateId] = std::move(viewSteps);
    boxes.clear();
    others.clear();
    return list->ActivateRow(row);
  }

  // The row whose entry has text, after a fresh load of store.
  int rowWithText(TimelineStore& store, const std::u16string& text) {
    age(store);
    if (!load(store, true)) return -1;
    for (int row = 0; row < list->ItemCount(); ++row) {
      if (list->RowEntry(row)->text() == text) return row;
    }
    return -1;
  }

  static std::u16string menuTextAt(WindowHandle dialog, int position) {
    ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(dialog), 599);
    return ui::menuItemText(menu, position, ui::MF_BYPOSITION);
  }
  static bool greyed(WindowHandle dialog, int command) {
    ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(dialog), 599);
    return (ui::menuItemState(menu, command, ui::MF_BYCOMMAND) & ui::MF_GRAYED) != 0;
  }
  static void openMenu(WindowHandle dialog) { ui::testing::pressSoftKey(dialog, 1); }

  // The ids of the entries in store's saved answer, in order; empty when it does not parse.
  static std::vector<std::string> savedIds(const TimelineStore& store) {
    std::ifstream in(std::filesystem::path(store.cacheFilePath()), std::ios::binary);
    const std::string answer{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> ids;
    if (auto root = quorbit::service::test::parseXml(answer)) {
      for (const auto* status : root->all("status")) ids.push_back(status->childText("id"));
    }
    return ids;
  }

  static bool serviceHas(const std::string& path, const std::string& id) {
    const auto reply = HttpClient().getAs(service(), path);
    return reply.status == 200 && reply.body.find("<id>" + id + "</id>") != std::string::npos;
  }

  std::map<int, Steps> steps;
  std::vector<std::u16string> boxes;
  std::vector<int> others;  // templates of the dialogs without steps that opened
  int answer = IDOK;
  std::intptr_t viewResult = 0;
  bool withUserDialogs = false;
  bool stepsEndDialog = false;  // the steps end the view themselves
  StatusAction profileChoice = StatusAction::None;
  std::vector<std::u16string> users;
};

TEST_F(StatusViewTest, ShowsTheStatusEscapedWithItsHeaderAndMenu) {
  const std::string markup = "<b>bold</b> \"q\" javascript:alert(1) see http://example.com/a.html";
  post("demo", markup);
  const int row = rowWithText(tweets, text::fromUtf8(markup));
  ASSERT_GE(row, 0);
  const std::shared_ptr<StatusItem> entry = list->RowEntry(row);
  std::u16string shown, title, name, info;
  bool deleteGreyed = true;
  std::u16string top, deleteKey, conversationKey;
  EXPECT_EQ(openRow(row,
                    [&](WindowHandle view) {
                      title = ui::text(view);
                      name = ui::text(ui::control(view, StatusView::kNameControl));
                      info = ui::text(ui::control(view, StatusView::kInfoControl));
                      shown = ui::html::plainText(ui::control(view, StatusView::kHtmlControl));
                      openMenu(view);
                      deleteGreyed = greyed(view, StatusView::kDelete);
                      top = menuTextAt(view, 0);
                      deleteKey = ui::testing::openMenuShortcut(StatusView::kDelete);
                      conversationKey = ui::testing::openMenuShortcut(StatusView::kConversation);
                      ui::testing::pressKey(view, VK_ESCAPE);
                    }),
            S_OK);
  EXPECT_EQ(viewResult, IDCANCEL);
  EXPECT_EQ(title, entry->name());
  EXPECT_EQ(name, entry->name());
  EXPECT_EQ(info, u"from " + entry->source());
  // The markup is text, never elements: it shows as written.
  EXPECT_NE(shown.find(text::fromUtf8(markup)), std::u16string::npos);
  EXPECT_FALSE(deleteGreyed);  // the signed-in user's own status
  EXPECT_EQ(top, res::string(StatusView::kMarkFavorite));
  // The menu shows the view's own keys beside their commands.
  EXPECT_EQ(deleteKey, u"Del");
  EXPECT_EQ(conversationKey, u"C");

  // A very long text with markup all through it shows whole and as text.
  std::u16string longText;
  while (longText.size() < 10000) longText += u"<i>x</i> & ";
  auto longStatus = std::make_shared<StatusItem>();
  longStatus->setScreenName(u"bob");
  longStatus->setText(longText);
  steps[StatusView::kTemplateId] = [&](WindowHandle view) {
    shown = ui::html::plainText(ui::control(view, StatusView::kHtmlControl));
  };
  StatusView view(longStatus, TimelineKind::Tweets, context());
  view.Run(host->window());
  EXPECT_EQ(shown, longText);
}

// Photo links are those of the service the program is pointed at; their thumbnails arrive in the
// page and a tap asks for the full-size picture.
TEST_F(StatusViewTest, PhotoLinksOfTheConfiguredServiceShowTheirThumbnails) {
  const std::string photoBase = service().url("photo");
  ASSERT_EQ(setEndpoint(u"photo-web", text::fromUtf8(photoBase)), S_OK);
  ASSERT_TRUE(load(tweets));
  int row = -1;
  std::u16string id;
  for (int r = 0; r < list->ItemCount() && row < 0; ++r) {
    const std::u16string text = list->RowEntry(r)->text();
    const std::size_t at = text.find(text::fromUtf8(photoBase + "/"));
    if (at == std::u16string::npos) continue;
    row = r;
    const std::size_t start = at + photoBase.size() + 1;
    std::size_t end = start;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    id = text.substr(start, end - start);
  }
  ASSERT_GE(row, 0) << "no seeded status holds a photo link";
  const std::u16string thumb = text::fromUtf8(photoBase) + u"/show/thumb/" + id;
  bool arrived = false;
  bool tapped = false;
  // The picture arrives through the user-interface thread's queue, so the steps wait by queueing
  // themselves again rather than inside one step.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::function<void(WindowHandle)> poll = [&](WindowHandle view) {
    const WindowHandle html = ui::control(view, StatusView::kHtmlControl);
    arrived = ui::html::hasImage(html, thumb);
    if (!arrived && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ui::postToUiThread([&poll, view] { poll(view); });
      return;
    }
    tapped = ui::testing::tapLink(html, u"twitpic://" + id);
    ui::endDialog(view, kLeftOpen);
  };
  stepsEndDialog = true;
  EXPECT_EQ(openRow(row, poll), S_OK);
  stepsEndDialog = false;
  ASSERT_EQ(setEndpoint(u"photo-web", u""), S_OK);
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(tapped);
  // The picture viewer opens, or, in a library without it yet, the library says so.
  EXPECT_TRUE(boxes == std::vector<std::u16string>{res::string(kNotAvailableString)} ||
              (boxes.empty() && others == std::vector<int>{kPictureViewer}));
}

TEST_F(StatusViewTest, DeleteIsOnlyForOwnStatusesIgnoringCaseAndNeverInMessages) {
  ASSERT_TRUE(load(tweets));
  // An entry by someone else, and the same entry as if the signed-in user wrote it in capitals.
  int other = -1;
  for (int row = 0; row < list->ItemCount() && other < 0; ++row) {
    if (list->RowEntry(row)->screenName() != u"demo") other = row;
  }
  ASSERT_GE(other, 0);
  auto own = std::make_shared<StatusItem>();
  own->setScreenName(u"DEMO");
  own->setName(u"Demo User");
  own->setId(list->RowEntry(other)->id().c_str());

  struct Case {
    const char* name;
    std::shared_ptr<StatusItem> status;
    bool greyed;
  } cases[] = {{"someone else's", list->RowEntry(other), true}, {"own, in capitals", own, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool deleteGreyed = !c.greyed;
    steps[StatusView::kTemplateId] = [&](WindowHandle view) {
      openMenu(view);
      deleteGreyed = greyed(view, StatusView::kDelete);
    };
    StatusView view(c.status, TimelineKind::Tweets, context());
    view.Run(host->window());
    EXPECT_EQ(deleteGreyed, c.greyed);
  }

  // The Delete key on someone else's status says why nothing happens; the status stays.
  boxes.clear();
  EXPECT_EQ(openRow(other, [&](WindowHandle view) { ui::testing::pressKey(view, VK_DELETE); }),
            S_OK);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{res::string(StatusView::kNotOwnStatus)}));
  EXPECT_EQ(viewResult, kLeftOpen);
}

TEST_F(StatusViewTest, OnAPhoneFavoriteMarksOnTheServiceClosesTheViewAndReopensAsUnmark) {
  const ScreenFormScope phone("phone");
  ASSERT_TRUE(load(tweets));
  int row = -1;
  for (int r = 0; r < list->ItemCount() && row < 0; ++r) {
    if (!list->RowEntry(r)->favorited()) row = r;
  }
  ASSERT_GE(row, 0);
  const std::shared_ptr<StatusItem> entry = list->RowEntry(row);
  const std::string id = text::toUtf8(entry->id());
  ASSERT_FALSE(serviceHas("favorites.xml?count=200", id));

  const auto chooseFavorite = [](WindowHandle view) {
    ui::testing::chooseMenuItem(view, 1, StatusView::kFavorite);
  };
  EXPECT_EQ(openRow(row, chooseFavorite), S_OK);
  EXPECT_EQ(viewResult, IDOK);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{res::string(StatusView::kFavoriteAdded)}));
  EXPECT_TRUE(entry->favorited());
  EXPECT_TRUE(serviceHas("favorites.xml?count=200", id));

  std::u16string top;
  EXPECT_EQ(openRow(row,
                    [&](WindowHandle view) {
                      openMenu(view);
                      top = menuTextAt(view, 0);
                      chooseFavorite(view);
                    }),
            S_OK);
  EXPECT_EQ(top, res::string(StatusView::kUnmarkFavorite));
  EXPECT_EQ(boxes, (std::vector<std::u16string>{res::string(StatusView::kFavoriteRemoved)}));
  EXPECT_FALSE(entry->favorited());
  EXPECT_FALSE(serviceHas("favorites.xml?count=200", id));

  // A refused request keeps the view open, the mark as it was and the row in place, and says
  // what the server said.
  postFault("/favorites/create/*", "status:500");
  const int count = list->ItemCount();
  EXPECT_EQ(openRow(row, chooseFavorite), S_OK);
  EXPECT_EQ(viewResult, kLeftOpen);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{u"The server said: Injected fault."}));
  EXPECT_FALSE(entry->favorited());
  EXPECT_EQ(list->ItemCount(), count);
}

// On a desktop the favorite is told in passing and the view stays, so that the next key (Reply)
// is for this status.
TEST_F(StatusViewTest, OnADesktopFavoriteIsToldInPassingAndTheViewStaysOpen) {
  const ScreenFormScope desktop("desktop");
  ASSERT_TRUE(load(tweets));
  int row = -1;
  for (int r = 0; r < list->ItemCount() && row < 0; ++r) {
    if (!list->RowEntry(r)->favorited()) row = r;
  }
  ASSERT_GE(row, 0);
  const std::shared_ptr<StatusItem> entry = list->RowEntry(row);
  const std::string id = text::toUtf8(entry->id());
  std::u16string top;
  std::vector<std::u16string> lines;
  EXPECT_EQ(openRow(row,
                    [&](WindowHandle view) {
                      ui::testing::chooseMenuItem(view, 1, StatusView::kFavorite);
                      lines = ui::passingLines(view);
                      openMenu(view);
                      top = menuTextAt(view, 0);
                    }),
            S_OK);
  EXPECT_EQ(viewResult, kLeftOpen);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(lines, (std::vector<std::u16string>{res::string(StatusView::kFavoriteAdded)}));
  EXPECT_EQ(top, res::string(StatusView::kUnmarkFavorite));
  EXPECT_TRUE(entry->favorited());
  EXPECT_TRUE(serviceHas("favorites.xml?count=200", id));
}

TEST_F(StatusViewTest, DeleteAsksThenRemovesTheStatusFromServiceAndList) {
  post("demo", "a status to delete");
  const int row = rowWithText(tweets, u"a status to delete");
  ASSERT_GE(row, 0);
  const std::shared_ptr<StatusItem> entry = list->RowEntry(row);
  const std::string id = text::toUtf8(entry->id());
  const int count = list->ItemCount();
  const auto pressDelete = [](WindowHandle view) { ui::testing::pressKey(view, VK_DELETE); };

  answer = IDNO;
  EXPECT_EQ(openRow(row, pressDelete), S_OK);
  EXPECT_EQ(viewResult, kLeftOpen);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{res::string(StatusView::kDeleteQuestion)}));
  EXPECT_EQ(list->ItemCount(), count);

  answer = IDYES;
  postFault("/statuses/destroy/*", "drop");
  EXPECT_EQ(openRow(row, pressDelete), S_OK);
  EXPECT_EQ(viewResult, kLeftOpen);
  EXPECT_EQ(boxes.back(), res::string(StatusView::kFailed));
  EXPECT_EQ(list->RowEntry(row), entry);
  postFault("/statuses/destroy/*", "status:403");  // a refusal in the server's words
  EXPECT_EQ(openRow(row, pressDelete), S_OK);
  EXPECT_EQ(viewResult, kLeftOpen);
  EXPECT_EQ(boxes.back(), u"The server said: Injected fault.");
  EXPECT_EQ(list->RowEntry(row), entry);
  clearFaults();

  const std::vector<std::string> before = savedIds(tweets);
  ASSERT_EQ(std::count(before.begin(), before.end(), id), 1);
  EXPECT_EQ(openRow(row, pressDelete), S_OK);
  EXPECT_EQ(viewResult, IDOK);
  EXPECT_EQ(list->ItemCount(), count - 1);
  EXPECT_NE(list->RowEntry(row), entry);
  EXPECT_EQ(HttpClient().getAs(service(), "statuses/show/" + id + ".xml").status, 404);
  // The saved answer loses that entry and nothing else.
  std::vector<std::string> expected = before;
  expected.erase(std::find(expected.begin(), expected.end(), id));
  EXPECT_EQ(savedIds(tweets), expected);
}

TEST_F(StatusViewTest, ActionsGoBackToTheListAndLinksGoWhereTheirFormSays) {
  RecordingOpener opener;
  ASSERT_TRUE(load(tweets));
  const std::shared_ptr<StatusItem> entry = list->RowEntry(0);
  const std::u16string name = entry->screenName();

  // Reply and retweet close the view; the list carries them out through its host.
  EXPECT_EQ(openRow(0, [](WindowHandle view) { ui::testing::pressSoftKey(view, 0); }), S_OK);
  EXPECT_EQ(
      openRow(
          0, [](WindowHandle view) { ui::testing::chooseMenuItem(view, 1, StatusView::kRetweet); }),
      S_OK);
  EXPECT_EQ(host->calls, (std::vector<std::u16string>{u"compose @" + name + u"  " + entry->id(),
                                                      u"retweet " + name + u" " + entry->id()}));

  // Without the profile dialog the user is told; a link the view does not open is refused.
  const std::u16string notYet = res::string(kNotAvailableText);
  struct Tap {
    const char* name;
    const char16_t* link;
    std::int16_t proxy;
    std::vector<std::u16string> boxes;
    std::string opened;
  } taps[] = {
      {"mention", u"@carol", 0, {notYet}, ""},
      {"script", u"javascript:alert(1)", 0, {res::string(StatusView::kLinkRefused)}, ""},
      {"web", u"http://example.com/a?b=1", 0, {}, "http://example.com/a?b=1"},
      {"web through the proxy",
       u"http://example.com/a?b=1",
       1,
       {},
       "http://127.0.0.1:8180/proxy/s.aspx?q=http%3A%2F%2Fexample.com%2Fa%3Fb%3D1"},
      {"at sign inside", u"https://x.example/@bob", 0, {}, "https://x.example/@bob"},
  };
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.name);
    settings.Skweezer = tap.proxy;
    auto shown = std::make_shared<StatusItem>();
    shown->setScreenName(u"bob");
    shown->setName(u"Bob");
    shown->setText(std::u16string(u"see ") + tap.link);
    const std::u16string link = tap.link;
    steps[StatusView::kTemplateId] = [&](WindowHandle view) {
      const WindowHandle html = ui::control(view, StatusView::kHtmlControl);
      // The page need not carry the link itself: a notification with it is what a tap sends.
      if (!ui::testing::tapLink(html, link)) {
        HotSpotNotify notice{{html, StatusView::kHtmlControl, NM_HOTSPOT}, link};
        ui::sendMessage(view, WM_NOTIFY, StatusView::kHtmlControl,
                        reinterpret_cast<LParam>(&notice));
      }
    };
    boxes.clear();
    StatusView view(shown, TimelineKind::Tweets, context());
    view.Run(host->window());
    EXPECT_EQ(boxes, tap.boxes);
    EXPECT_EQ(opener.opened(tap.opened.empty() ? std::chrono::milliseconds(200)
                                               : std::chrono::milliseconds(5000)),
              tap.opened);
  }
  settings.Skweezer = 0;

  // With the user dialogs, a mention opens that profile; a reply chosen there goes to the
  // author of the shown status.
  withUserDialogs = true;
  profileChoice = StatusAction::Reply;
  host->calls.clear();
  EXPECT_EQ(
      openRow(0,
              [](WindowHandle view) {
                ui::testing::chooseMenuItem(view, 1, StatusView::kTimeline);
                HotSpotNotify notice{{nullptr, StatusView::kHtmlControl, NM_HOTSPOT}, u"@carol"};
                ui::sendMessage(view, WM_NOTIFY, StatusView::kHtmlControl,
                                reinterpret_cast<LParam>(&notice));
              }),
      S_OK);
  EXPECT_EQ(users, (std::vector<std::u16string>{u"timeline " + name, u"profile carol"}));
  EXPECT_EQ(host->calls, (std::vector<std::u16string>{u"compose @" + name + u"  " + entry->id()}));
}

// The program's view opens the real profile and user timeline dialogs.
TEST_F(StatusViewTest, MentionsAndTheAuthorOpenTheProfileAndTimelineDialogs) {
  ASSERT_TRUE(load(tweets));
  const std::shared_ptr<StatusItem> entry = list->RowEntry(0);
  steps[StatusView::kTemplateId] = [](WindowHandle view) {
    ui::testing::chooseMenuItem(view, 1, StatusView::kTimeline);
    HotSpotNotify notice{{nullptr, StatusView::kHtmlControl, NM_HOTSPOT}, u"@carol"};
    ui::sendMessage(view, WM_NOTIFY, StatusView::kHtmlControl, reinterpret_cast<LParam>(&notice));
  };
  others.clear();
  ShowStatusView({client, settings, *host}, host->window(), entry, TimelineKind::Tweets);
  EXPECT_EQ(others,
            (std::vector<int>{UserTimelineDialog::kTemplateId, ProfileDialog::kTemplateId}));
}

// As a person with a keyboard: Tab reaches the link and Return opens it; the Menu key opens the
// menu, Down and Return choose its first item, the favorite.
TEST_F(StatusViewTest, KeysReachLinksAndTheMenu) {
  RecordingOpener opener;
  auto shown = std::make_shared<StatusItem>();
  shown->setScreenName(u"bob");
  shown->setId(u"1");
  shown->setText(u"see http://a.example/x now");
  steps[StatusView::kTemplateId] = [](WindowHandle view) {
    ui::testing::pressKey(view, VK_TAB);
    ui::testing::pressKey(view, VK_RETURN);
  };
  StatusView view(shown, TimelineKind::Tweets, context());
  view.Run(host->window());
  EXPECT_EQ(opener.opened(), "http://a.example/x");

  ASSERT_TRUE(load(tweets));
  int row = -1;
  for (int r = 0; r < list->ItemCount() && row < 0; ++r) {
    if (!list->RowEntry(r)->favorited()) row = r;
  }
  ASSERT_GE(row, 0);
  EXPECT_EQ(openRow(row,
                    [](WindowHandle view) {
                      ui::testing::pressKey(view, VK_APPS);
                      ui::testing::pressKeyInMenu(VK_DOWN);
                      ui::testing::pressKeyInMenu(VK_RETURN);
                    }),
            S_OK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ui::lastPassingLine(), res::string(StatusView::kFavoriteAdded));
  EXPECT_TRUE(list->RowEntry(row)->favorited());
}

TEST_F(StatusViewTest, SharingOpensTheComposeFormOfTheChosenAccount) {
  RecordingOpener opener;
  registry::Key accounts;
  ASSERT_EQ(accounts.create(registry::Root::CurrentUser, device::kMessagingAccountsKey), S_OK);
  ASSERT_EQ(accounts.writeString(u"1", u"SMS"), S_OK);
  ASSERT_EQ(accounts.writeString(u"2", u"Work mail"), S_OK);
  ASSERT_EQ(accounts.writeString(u"3", u"sms"), S_OK);

  auto shown = std::make_shared<StatusItem>();
  shown->setScreenName(u"bob");
  shown->setName(u"Bob Lindqvist");
  shown->setId(u"9007199254740993");
  shown->setText(u"fish & chips? #yes");

  // Return on a row shares through it, and so does OK (Ctrl+Return) through the selected one.
  struct Case {
    const char* name;
    int row;
    int modifiers;
    std::string address;
  } cases[] = {
      {"sms", 0, 0, "sms:?body=%40bob%3A%20fish%20%26%20chips%3F%20%23yes"},
      {"mail", 1, 0,
       "mailto:?subject=A%20status%20from%20Bob%20Lindqvist%20%28%40bob%29&body=fish%20%26%"
       "20chips%3F%20%23yes%0D%0A%0D%0Ahttp%3A%2F%2F127.0.0.1%3A8180%2Fbob%2Fstatus%2F"
       "9007199254740993"},
      // Only the transport's exact name is the SMS.
      {"an account called sms", 2, 0, "mailto:?subject="},
      {"sms by OK", 0, ui::testing::kControl, "sms:?body=%40bob"},
      {"mail by OK", 1, ui::testing::kControl, "mailto:?subject=A%20status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> rows;
    std::intptr_t shareResult = 0;
    steps[ShareDialog::kTemplateId] = [&](WindowHandle dialog) {
      const WindowHandle listView = ui::control(dialog, kListControlId);
      for (int i = 0; i < ui::listview::itemCount(listView); ++i) {
        rows.push_back(ui::listview::itemText(listView, i));
      }
      ui::listview::setItemState(listView, c.row, ui::listview::LVIS_SELECTED,
                                 ui::listview::LVIS_SELECTED);
      ui::setFocus(listView);
      ui::testing::pressKey(dialog, VK_RETURN, c.modifiers);
    };
    steps[StatusView::kTemplateId] = [&](WindowHandle view) {
      ui::testing::chooseMenuItem(view, 1, StatusView::kShare);
      shareResult = ui::isWindow(view) ? 1 : 0;
    };
    StatusView view(shown, TimelineKind::Tweets, context());
    view.Run(host->window());
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"SMS", u"Work mail", u"sms"}));
    EXPECT_EQ(shareResult, 1);  // the view stays open under the share dialog
    EXPECT_EQ(opener.opened().substr(0, c.address.size()), c.address);
  }

  // Without any opener the user learns why, and the dialog stays open.
  opener.hideEveryOpener();
  bool leftOpen = false;
  steps[ShareDialog::kTemplateId] = [&](WindowHandle dialog) {
    ui::setFocus(ui::control(dialog, kListControlId));
    ui::testing::pressKey(dialog, VK_RETURN);
    leftOpen = ui::isWindow(dialog);
  };
  steps[StatusView::kTemplateId] = [](WindowHandle view) {
    ui::testing::chooseMenuItem(view, 1, StatusView::kShare);
  };
  boxes.clear();
  StatusView view(shown, TimelineKind::Tweets, context());
  view.Run(host->window());
  EXPECT_TRUE(leftOpen);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{res::string(ShareDialog::kNoComposer)}));
}

TEST_F(StatusViewTest, DirectMessagesUseTheirOwnMenuAndParty) {
  ASSERT_TRUE(load(received));
  ASSERT_GT(list->ItemCount(), 0);
  std::u16string info, top;
  bool retweetThere = true;
  EXPECT_EQ(openRow(0,
                    [&](WindowHandle view) {
                      info = ui::text(ui::control(view, StatusView::kInfoControl));
                      openMenu(view);
                      top = menuTextAt(view, 0);
                      ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(view), 599);
                      retweetThere =
                          ui::menuItemState(menu, StatusView::kRetweet, ui::MF_BYCOMMAND) >= 0;
                      ui::testing::pressSoftKey(view, 0);  // the left key answers by message
                    }),
            S_OK);
  EXPECT_EQ(info, u"to demo");
  EXPECT_NE(top, res::string(StatusView::kMarkFavorite));  // the menu is left as it is
  EXPECT_FALSE(retweetThere);
  EXPECT_EQ(host->calls,
            (std::vector<std::u16string>{u"direct " + list->RowEntry(0)->screenName()}));
}

}  // namespace
}  // namespace timeline_test
