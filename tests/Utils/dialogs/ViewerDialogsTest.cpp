// SPDX-License-Identifier: GPL-3.0-or-later
// The library's viewer and prompt dialogs with the real window layer, offscreen, against the local
// service: the picture viewer (also for a picture that cannot be had), the screen name prompt and
// the link-shortening dialog, and the profile picture and location map shown through the viewer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/ui/WindowBase.h"
#include "Utils/dialogs/ImageViewerDialog.h"
#include "Utils/dialogs/ScreenNameDialog.h"
#include "Utils/dialogs/ShortenLinkDialog.h"
#include "Utils/dialogs/ViewerEntries.h"
#include "Utils/media/ImageEntries.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Service/ServiceHarness.h"
#include "tests/Utils/media/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Answers dialogs by template id and message boxes by counting them (answered OK).
struct Script {
  // The hook captures this, so a Script must stay where it was built, and only one can be in force
  // at a time because the hook is a single global setting. A test fills dialogs before it opens
  // anything: the handler runs while the dialog is open and has to bring about its closing.
  Script() {
    ui::setModalHook([this](const ui::ModalEvent& event) {
      // Message boxes are told apart by kind before the template lookup. Their text is kept so
      // that a test can count the boxes, or wait for one, and IDOK is handed back as the button
      // pressed.
      if (event.kind == ui::ModalEvent::Kind::MessageBox) {
        boxes.push_back(event.text);
        return IDOK;
      }
      if (auto found = dialogs.find(event.templateId); found != dialogs.end()) {
        found->second(event.window);
      } else {
        // A dialog no test has scripted is cancelled with Escape, so that an unexpected one does
        // not leave the test waiting for input.
        ui::testing::pressKey(event.window, VK_ESCAPE);
      }
      return 0;
    });
  }
  ~Script() { ui::setModalHook(nullptr); }
  std::map<int, std::function<void(WindowHandle)>> dialogs;
  std::vector<std::u16string> boxes;
};

// Lets the layer run until done holds or two seconds passed.
bool pumpUntil(const std::function<bool()>& done) {
  // The deadline lies ten seconds after the call and is measured on the steady clock, so a change
  // of the system time cannot shorten or stretch it.
  const auto end = std::chrono::steady_clock::now() + 10s;
  // The condition is tested before the clock, so one that already holds returns true without an
  // event being processed. Events are handled on the calling thread, which lets a dialog handler
  // wait here for work that finishes while its dialog is still open.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::testing::processEvents();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class Owner : public WindowBase {};

// Each test gets a fresh owner window and Script, while the service process and the folder are
// shared by the suite. Tests that need the service skip themselves when it is not running; the
// others use addresses that refuse the connection.
class ViewerDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service_ = new quorbit::service::test::ServiceProcess();
    folder_ = new TempFolder();
  }
  static void TearDownTestSuite() {
    delete service_;
    delete folder_;
  }
  void SetUp() override {
    // The same registry.db serves the whole suite, so what one test stores is still there for the
    // next. The endpoints are therefore written again before each test, which also undoes the dead
    // shortener address that the failure test sets.
    registry::useStoreAt((*folder_ / "registry.db").string());
    if (service_->running()) {
      const std::u16string base = text::fromUtf8(service_->url(""));
      ASSERT_EQ(setEndpoint(u"maps", base + u"mapsvc/"), S_OK);
      ASSERT_EQ(setEndpoint(u"shortener", base + u"short/"), S_OK);
      ASSERT_EQ(setEndpoint(u"profile-image", base + u"img/"), S_OK);
    }
    ASSERT_NE(owner_.CreateTopLevel(u"Quorbit"), nullptr);
    // The clipboard outlives a test as well. The link-shortening test relies on finding it empty
    // at first, with nothing to paste.
    ui::setClipboardText(u"");
  }
  void TearDown() override {
    // The events are processed after the window is destroyed and before the default store returns,
    // so whatever the destruction queued still runs against the test's own store.
    ui::destroyWindow(owner_.window());
    ui::testing::processEvents();
    registry::useDefaultStore();
  }
  std::u16string base() const { return text::fromUtf8(service_->url("")); }

  static quorbit::service::test::ServiceProcess* service_;
  static TempFolder* folder_;
  Owner owner_;
  Script script;
};

quorbit::service::test::ServiceProcess* ViewerDialogs::service_ = nullptr;
TempFolder* ViewerDialogs::folder_ = nullptr;

// The page puts the address between apostrophes, so an apostrophe inside it has to become &#39;
// and the markup characters their entities. The %s must come out unchanged, which shows that the
// address is not used as a format string.
TEST(ImagePage, TheAddressStaysOneAttributeValue) {
  EXPECT_EQ(ImagePageHtml(u"http://h/p.png"),
            u"<body marginwidth='0' marginheight='0' leftmargin='0' topmargin='0'>"
            u"<img src='http://h/p.png'/></body>");
  // An apostrophe once ended the attribute and let the rest of the address become markup.
  EXPECT_EQ(ImagePageHtml(u"http://h/a'b&c<d>e%s.png"),
            u"<body marginwidth='0' marginheight='0' leftmargin='0' topmargin='0'>"
            u"<img src='http://h/a&#39;b&amp;c&lt;d&gt;e%s.png'/></body>");
}

// Nothing is expected to listen on port 1 of loopback, so the picture cannot load. The viewer
// still opens with its title and view, shows no message box, and gives S_OK once Escape closes it.
// The local service is not needed.
TEST_F(ViewerDialogs, ShowImageIsOkOnceClosedEvenWhenThePictureCannotBeHad) {
  std::u16string title;
  bool hasView = false;
  script.dialogs[ImageViewerDialog::kTemplateId] = [&](WindowHandle dialog) {
    title = ui::text(dialog);
    hasView = ui::control(dialog, ImageViewerDialog::kViewId) != nullptr;
    ui::testing::pressKey(dialog, VK_ESCAPE);
  };
  EXPECT_EQ(dialogs::ShowImage(owner_.window(), u"Broken", u"http://127.0.0.1:1/none.png"), S_OK);
  EXPECT_EQ(title, u"Broken");
  EXPECT_TRUE(hasView);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(ViewerDialogs, ProfilePictureArrivesThroughTheRedirect) {
  ASSERT_TRUE(service_->running()) << "quorbit-service did not start";
  bool arrived = false;
  std::u16string title;
  script.dialogs[ImageViewerDialog::kTemplateId] = [&](WindowHandle dialog) {
    title = ui::text(dialog);
    const WindowHandle view = ui::control(dialog, ImageViewerDialog::kViewId);
    const std::u16string address = base() + u"img/net/spiurl/demo/large";
    arrived = pumpUntil([&] { return ui::html::hasImage(view, address); });
    ui::testing::pressSoftKey(dialog, 0);
  };
  EXPECT_EQ(media::ShowProfileImage(owner_.window(), u"demo"), S_OK);
  EXPECT_EQ(title, u"demo");
  EXPECT_TRUE(arrived);
}

// A photo larger than the viewer is seen whole, scaled down in its proportions; the menu's Actual
// size (key 1) shows it pixel for pixel with room to scroll, Fit to window (Ctrl+0) goes back; a
// picture smaller than the viewer is never blown up.
TEST_F(ViewerDialogs, APhotoFitsTheViewerAndTheMenuShowsItAtItsActualSize) {
  ASSERT_TRUE(service_->running()) << "quorbit-service did not start";
  const std::u16string photo = base() + u"photo/show/full/100063z";  // the demo's first, 640 x 480
  struct Seen {
    Size fitted, actual, refitted, grown;
    Size fittedOverflow{-1, -1}, actualOverflow;
    bool fitMarked = false, actualMarkedAfter = false;
    std::u16string fitKeys, actualKeys;
  } seen;
  script.dialogs[ImageViewerDialog::kTemplateId] = [&](WindowHandle dialog) {
    const WindowHandle view = ui::control(dialog, ImageViewerDialog::kViewId);
    ASSERT_TRUE(pumpUntil([&] { return ui::html::hasImage(view, photo); }));
    ui::testing::processEvents();
    seen.fitted = ui::html::shownImageSize(view, photo);
    seen.fittedOverflow = ui::html::pageOverflow(view);
    const ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(dialog), IDCANCEL);
    ui::testing::pressSoftKey(dialog, 1);
    seen.fitMarked =
        ui::menuItemState(menu, ImageViewerDialog::kFitToWindow, ui::MF_BYCOMMAND) & ui::MF_CHECKED;
    seen.fitKeys = ui::testing::openMenuShortcut(ImageViewerDialog::kFitToWindow);
    seen.actualKeys = ui::testing::openMenuShortcut(ImageViewerDialog::kActualSize);
    ui::testing::pressKeyInMenu(VK_ESCAPE);

    ui::testing::pressKey(view, '1');
    seen.actual = ui::html::shownImageSize(view, photo);
    seen.actualOverflow = ui::html::pageOverflow(view);
    ui::testing::pressSoftKey(dialog, 1);
    seen.actualMarkedAfter =
        ui::menuItemState(menu, ImageViewerDialog::kActualSize, ui::MF_BYCOMMAND) & ui::MF_CHECKED;
    ui::testing::pressKeyInMenu(VK_ESCAPE);

    ui::testing::chooseMenuItem(dialog, 1, ImageViewerDialog::kFitToWindow);
    seen.refitted = ui::html::shownImageSize(view, photo);
    // A window grown past the photo shows it at its own size, not larger.
    ui::moveWindow(dialog, {0, 0, 900, 800});
    ui::testing::processEvents();
    seen.grown = ui::html::shownImageSize(view, photo);
    ui::testing::pressKey(dialog, VK_ESCAPE);
  };
  const std::u16string title = u"TwitPic";
  EXPECT_EQ(dialogs::ShowImage(owner_.window(), title.c_str(), photo.c_str()), S_OK);

  EXPECT_LT(seen.fitted.width, 640);
  EXPECT_GT(seen.fitted.width, 0);
  EXPECT_NEAR(seen.fitted.height * 640.0 / 480.0, seen.fitted.width, 2.0) << "proportions kept";
  EXPECT_EQ(seen.fittedOverflow, (Size{0, 0}));
  EXPECT_TRUE(seen.fitMarked);
  EXPECT_EQ(seen.fitKeys, u"Ctrl+0");
  EXPECT_EQ(seen.actualKeys, u"1");

  EXPECT_EQ(seen.actual, (Size{640, 480}));
  EXPECT_GT(seen.actualOverflow.width, 0) << "room to scroll across";
  EXPECT_TRUE(seen.actualMarkedAfter);
  EXPECT_EQ(seen.refitted, seen.fitted);
  EXPECT_EQ(seen.grown, (Size{640, 480}));
}

TEST_F(ViewerDialogs, LocationMapIsAsLargeAsTheOwnerAndAFailureSaysSo) {
  ASSERT_TRUE(service_->running()) << "quorbit-service did not start";
  std::u16string html;
  bool arrived = false;
  script.dialogs[ImageViewerDialog::kTemplateId] = [&](WindowHandle dialog) {
    const WindowHandle view = ui::control(dialog, ImageViewerDialog::kViewId);
    const Rect client = ui::clientRect(owner_.window());
    const std::u16string address =
        base() + u"mapsvc/staticmap?zoom=8&maptype=mobile&markers=52.520008,13.404954&size=" +
        text::fromUtf8(std::to_string(client.right) + "x" + std::to_string(client.bottom)) +
        u"&key=" + std::u16string(kDefaultMapsKey);
    arrived = pumpUntil([&] { return ui::html::hasImage(view, address); });
    ui::testing::pressKey(dialog, VK_ESCAPE);
  };
  EXPECT_EQ(media::ShowLocationMap(owner_.window(), u"Berlin"), S_OK);
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(script.boxes.empty());

  EXPECT_EQ(media::ShowLocationMap(owner_.window(), u""), E_FAIL);
  EXPECT_TRUE(FAILED(media::ShowLocationMap(owner_.window(), u"Nowhere at all")));
  EXPECT_EQ(script.boxes.size(), 2u);
}

// The starting values of Seen are the opposite of what the test expects. If the handler never ran,
// or stopped early, the checks at the end would fail instead of passing by accident.
TEST_F(ViewerDialogs, ScreenNamePromptGreysOkWhileEmpty) {
  struct Seen {
    bool okAtStart = true;
    bool okAfterTyping = false;
    bool okAfterClearing = true;
    bool openAfterEmptyOk = false;
  } seen;
  script.dialogs[ScreenNameDialog::kTemplateId] = [&](WindowHandle dialog) {
    const WindowHandle bar = ui::menuBarOf(dialog);
    const WindowHandle edit = ui::control(dialog, ScreenNameDialog::kNameEdit);
    seen.okAtStart = ui::isSoftKeyEnabled(bar, IDOK);
    // The command is sent straight to the dialog because the soft key is greyed at this point.
    // This reaches the dialog's own check for an empty name and not just the state of the key.
    ui::sendMessage(dialog, WM_COMMAND, IDOK, 0);  // OK on an empty name is ignored
    seen.openAfterEmptyOk = ui::isWindow(dialog) && ui::isVisible(dialog);
    ui::testing::typeText(edit, u"x");
    seen.okAfterTyping = ui::isSoftKeyEnabled(bar, IDOK);
    ui::testing::pressKey(edit, VK_BACK);
    seen.okAfterClearing = ui::isSoftKeyEnabled(bar, IDOK);
    // Backspace has emptied the field again, so carol_1 is the whole name and not an addition to
    // the x typed earlier. Control with Enter then confirms the dialog.
    ui::testing::typeText(edit, u"carol_1");
    ui::testing::pressKey(dialog, VK_RETURN, ui::testing::kControl);
  };
  char16_t name[51] = {};
  EXPECT_EQ(dialogs::PromptScreenName(owner_.window(), name, 51), S_OK);
  EXPECT_EQ(std::u16string(name), u"carol_1");
  EXPECT_FALSE(seen.okAtStart);
  EXPECT_TRUE(seen.openAfterEmptyOk);
  EXPECT_TRUE(seen.okAfterTyping);
  EXPECT_FALSE(seen.okAfterClearing);
}

TEST_F(ViewerDialogs, ScreenNamePromptStartsWithTheBufferAndEscapeCancels) {
  std::u16string shown;
  bool okEnabled = false;
  script.dialogs[ScreenNameDialog::kTemplateId] = [&](WindowHandle dialog) {
    shown = ui::text(ui::control(dialog, ScreenNameDialog::kNameEdit));
    okEnabled = ui::isSoftKeyEnabled(ui::menuBarOf(dialog), IDOK);
    ui::testing::pressKey(dialog, VK_ESCAPE);
  };
  char16_t name[8] = u"bob";
  EXPECT_EQ(dialogs::PromptScreenName(owner_.window(), name, 8), E_FAIL);
  EXPECT_EQ(shown, u"bob");
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(std::u16string(name), u"bob");

  // The offered name is selected, so typing replaces it; a confirmed name longer than the buffer
  // is cut to fit.
  script.dialogs[ScreenNameDialog::kTemplateId] = [&](WindowHandle dialog) {
    ui::testing::typeText(ui::control(dialog, ScreenNameDialog::kNameEdit), u"carol_long_name");
    ui::testing::pressSoftKey(dialog, 0);
  };
  EXPECT_EQ(dialogs::PromptScreenName(owner_.window(), name, 8), S_OK);
  EXPECT_EQ(std::u16string(name), u"carol_l");
}

TEST_F(ViewerDialogs, ShortenLinkPastesThenShortens) {
  ASSERT_TRUE(service_->running()) << "quorbit-service did not start";
  bool keyEnabled = true;
  script.dialogs[ShortenLinkDialog::kTemplateId] = [&](WindowHandle dialog) {
    keyEnabled = ui::isSoftKeyEnabled(ui::menuBarOf(dialog), ShortenLinkDialog::kActionKey);
    ui::testing::pressKey(dialog, VK_ESCAPE);
  };
  char16_t shortLink[80] = {};
  EXPECT_EQ(ShortenLinkPrompt(owner_.window(), shortLink, 80), E_FAIL);
  EXPECT_FALSE(keyEnabled) << "nothing to shorten and nothing to paste";

  ui::setClipboardText(u"http://example.com/a/very/long/link");
  std::u16string pasted;
  script.dialogs[ShortenLinkDialog::kTemplateId] = [&](WindowHandle dialog) {
    keyEnabled = ui::isSoftKeyEnabled(ui::menuBarOf(dialog), ShortenLinkDialog::kActionKey);
    ui::testing::pressSoftKey(dialog, 0);  // pastes
    pasted = ui::text(ui::control(dialog, ShortenLinkDialog::kLinkEdit));
    ui::testing::pressSoftKey(dialog, 0);  // shortens; the dialog ends when the answer is in
  };
  EXPECT_EQ(ShortenLinkPrompt(owner_.window(), shortLink, 80), S_OK);
  EXPECT_TRUE(keyEnabled);
  EXPECT_EQ(pasted, u"http://example.com/a/very/long/link");
  EXPECT_EQ(std::u16string(shortLink).rfind(base() + u"s/", 0), 0u) << text::toUtf8(shortLink);
  EXPECT_TRUE(script.boxes.empty());
}

// This replaces the endpoint written by SetUp with one that refuses the connection, so the test
// runs with or without the local service. A failed request must leave the dialog open with the
// link intact and editable, so that the user can try again.
TEST_F(ViewerDialogs, ShortenLinkFailureSaysSoAndKeepsTheLink) {
  ASSERT_EQ(setEndpoint(u"shortener", u"http://127.0.0.1:1/"), S_OK);
  std::u16string kept;
  bool writable = false;
  script.dialogs[ShortenLinkDialog::kTemplateId] = [&](WindowHandle dialog) {
    const WindowHandle edit = ui::control(dialog, ShortenLinkDialog::kLinkEdit);
    ui::testing::typeText(edit, u"http://example.com/x");
    // The field already holds a link, so the first press shortens and does not paste.
    ui::testing::pressSoftKey(dialog, 0);
    // The failure is announced by a message box, and the field is examined only after that. The
    // result of the wait is not looked at here, since the box count checked below fails if none
    // appeared.
    pumpUntil([&] { return !script.boxes.empty(); });
    kept = ui::text(edit);
    writable = !ui::edit::isReadOnly(edit);
    ui::testing::pressKey(dialog, VK_ESCAPE);
  };
  char16_t shortLink[80] = {};
  EXPECT_EQ(ShortenLinkPrompt(owner_.window(), shortLink, 80), E_FAIL);
  EXPECT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(kept, u"http://example.com/x");
  EXPECT_TRUE(writable);
  // A missing result buffer is refused with its own code, unlike the E_FAIL of a cancelled prompt.
  EXPECT_EQ(ShortenLinkPrompt(owner_.window(), nullptr, 80), E_INVALIDARG);
}

}  // namespace
