// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/tour/Tour.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <utility>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/shell/AboutBox.h"
#include "Exe/shell/MainWindow.h"
#include "Exe/shell/OutboxDialog.h"
#include "Exe/timeline/StatusItem.h"
#include "Exe/tour/WindowPicture.h"
#include "Exe/views/BrowseTimelineDialog.h"
#include "Exe/views/GroupPickDialog.h"
#include "Exe/views/ConversationDialog.h"
#include "Exe/timeline/MuteList.h"
#include "Exe/views/OptionsList.h"
#include "Exe/views/OptionsListDialog.h"
#include "Exe/views/PhotoService.h"
#include "Exe/views/ProfileDialog.h"
#include "Exe/views/ShareDialog.h"
#include "Exe/views/StatusHtml.h"
#include "Exe/views/StatusView.h"
#include "Exe/views/UserListDialog.h"
#include "Exe/views/UserTimelineDialog.h"
#include "Platform/base/Text.h"
#include "Platform/shell/SpecialFolders.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kLoadTimeout = 30s;
constexpr auto kPollInterval = 50ms;
constexpr auto kPictureSettle = 1500ms;  // for a list's profile pictures to arrive
constexpr auto kImageTimeout = 10s;      // for a status's photo thumbnail to arrive
constexpr int kMenuKey = 1;

struct Step {
  const char* name;
  int command;  // the view command, or 0 for the theme change
};

constexpr Step kSteps[] = {
    {"1-friends", 0},
    {"2-mentions", MainWindow::kMentionsView},
    {"3-messages-received", MainWindow::kMessagesView},
    {"4-messages-sent", MainWindow::kMessagesView},
    {"5-favorites", MainWindow::kFavoritesView},
    {"6-friends-theme-1", MainWindow::kFriendsView},
};

// A writing dialog of the library, pictured with a text typed into it and then cancelled.
struct WritingStep {
  const char* name;
  enum class Open { Compose, Retweet, DirectMessage } open;
  const char16_t* typed;  // null: pictured as it opens
};

constexpr int kComposeTemplate = 450;
constexpr int kDirectMessageTemplate = 461;
constexpr int kTextEdit = 650;

constexpr WritingStep kWritingSteps[] = {
    {"20-compose", WritingStep::Open::Compose, nullptr},
    {"21-compose-text", WritingStep::Open::Compose,
     u"Trying Quorbit on the train \u2013 caf\u00e9 at 8?"},
    {"22-compose-retweet", WritingStep::Open::Retweet, nullptr},
    {"23-direct-message", WritingStep::Open::DirectMessage, u"See you at the caf\u00e9 at 8."},
};

// The one dialog the tour wants to picture next: the modal hook leaves it open and hands it to the
// tour's thread instead of cancelling it.
// The option pages in the options list's order.
struct OptionsPicture {
  int templateId;
  const char* name;
};
constexpr OptionsPicture kOptionsPictures[] = {
    {456, "11-options-display"},  {457, "12-options-refresh"}, {458, "13-options-timelines"},
    {465, "14-options-retweets"}, {462, "15-options-cache"},    {467, "15b-options-muted"},
};
static_assert(std::size(kOptionsPictures) == OptionsList::kRowCount);

// What the Muted page shows in its picture; taken away again after it.
constexpr std::pair<MuteKind, const char16_t*> kTourMutes[] = {
    {MuteKind::Word, u"spoilers"}, {MuteKind::Hashtag, u"finale"}, {MuteKind::Program, u"AutoPoster"}};

// Set on the user-interface thread once the main window is gone or the program's loop has ended
// before the tour did (a signal or the session closed the program): the tour's remaining steps
// then run nothing and its thread stops at its next step.
std::atomic<bool> tourEnded{false};

struct TourEnded {};

class HeldDialog {
 public:
  void want(int templateId) {
    std::lock_guard lock(mutex_);
    wanted_ = templateId;
    held_ = nullptr;
  }
  // On the user-interface thread, from the modal hook: true when the dialog is the one wanted.
  bool hold(const ui::ModalEvent& event) {
    std::lock_guard lock(mutex_);
    if (wanted_ == 0 || event.templateId != wanted_) return false;
    wanted_ = 0;
    held_ = event.window;
    return true;
  }
  WindowHandle wait() {
    const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        if (held_) return held_;
      }
      if (tourEnded.load()) throw TourEnded{};
      std::this_thread::sleep_for(kPollInterval);
    }
    return nullptr;
  }

 private:
  std::mutex mutex_;
  int wanted_ = 0;
  WindowHandle held_ = nullptr;
};

HeldDialog heldDialog;

class TourRun {
 public:
  TourRun(MainWindow& window, WindowHandle main, std::string folder)
      : window_(window), main_(main), folder_(std::move(folder)) {}

  bool run() {
    bool everyPicture = true;
    for (const Step& step : kSteps) {
      if (step.command != 0) {
        if (step.command == MainWindow::kFriendsView) changeTheme(1);
        onUi([&] { window_.ShowView(step.command); });
      }
      if (!waitUntilShown()) {
        std::fprintf(stderr, "tour: %s did not load\n", step.name);
        everyPicture = false;
        break;
      }
      everyPicture = picture(step.name) && everyPicture;
      if (step.command == 0) {
        everyPicture =
            statusViews() && conversation() && browseTag() && browseGroups() && everyPicture;
      }
    }
    changeTheme(0);
    everyPicture = userViews() && everyPicture;
    everyPicture = optionsAndAbout() && everyPicture;
    everyPicture = libraryDialogs() && everyPicture;
    for (const WritingStep& step : kWritingSteps) {
      everyPicture = writingDialog(step) && everyPicture;
    }
    everyPicture = outboxDialog() && everyPicture;
    onUi([&] { ui::postMessage(window_.window(), WM_CLOSE, 0, 0); });
    return everyPicture;
  }

 private:
  // Runs work on the user-interface thread while the main window lives; once it is gone (or the
  // loop has ended) nothing more runs and the tour stops.
  template <typename Work>
  void onUi(Work work) {
    ui::runOnUiThread([&] {
      if (!tourEnded.load() && !ui::isWindow(main_)) tourEnded.store(true);
      if (!tourEnded.load()) work();
    });
    if (tourEnded.load()) throw TourEnded{};
  }

  // A view is shown once its load and its pictures' fetching have ended.
  bool waitUntilShown() {
    const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      bool shown = false;
      onUi([&] {
        TimelineList& list = window_.list();
        shown = list.store() != nullptr && !list.workersRunning();
      });
      if (shown) return true;
      std::this_thread::sleep_for(kPollInterval);
    }
    return false;
  }

  void changeTheme(int theme) {
    onUi([&] {
      window_.settings().Theme = static_cast<std::int16_t>(theme);
      window_.list().ApplyDisplaySettings(true);
    });
  }

  bool picture(const char* name) {
    const std::string path = folder_ + "/" + name + ".png";
    HRESULT result = E_FAIL;
    onUi([&] { result = SaveWindowPicture(window_, text::fromUtf8(path)); });
    if (FAILED(result)) {
      std::fprintf(stderr, "tour: could not write %s\n", path.c_str());
      return false;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    return true;
  }

  // The signed-in user's own profile (My profile), and from it their followers and timeline.
  bool userViews() {
    WindowHandle profile = open(ProfileDialog::kTemplateId, [this] {
      ui::sendMessage(window_.window(), WM_COMMAND, MainWindow::kMyProfile, 0);
    });
    if (!profile) return false;
    bool everyPicture = dialogPicture(profile, "7-profile");
    for (const auto& [command, name] : {std::pair{ProfileDialog::kFollowers, "8-followers"},
                                        std::pair{ProfileDialog::kTimeline, "9-user-timeline"}}) {
      WindowHandle list = open(UserListDialog::kTemplateId, [profile, command = command] {
        ui::sendMessage(profile, WM_COMMAND, static_cast<WParam>(command), 0);
      });
      everyPicture = list && waitForRows(list) && dialogPicture(list, name) && everyPicture;
      if (list) onUi([&] { ui::endDialog(list, IDCANCEL); });
    }
    onUi([&] { ui::endDialog(profile, IDCANCEL); });
    return everyPicture;
  }

  // The options list, each of its pages in turn (opened with Return on its row, left with
  // Escape), and the About box.
  bool optionsAndAbout() {
    WindowHandle options = open(OptionsListDialog::kTemplateId, [this] {
      ui::sendMessage(window_.window(), WM_COMMAND, MainWindow::kOptions, 0);
    });
    if (!options) return false;
    bool everyPicture = dialogPicture(options, "10-options");
    onUi([&] {
      for (const auto& [kind, value] : kTourMutes) window_.Mutes()->Add(kind, value);
    });
    const WindowHandle rows = ui::control(options, kListControlId);
    for (int row = 0; row < OptionsList::kRowCount; ++row) {
      const OptionsPicture& page = kOptionsPictures[row];
      WindowHandle shown = open(page.templateId, [rows, row] {
        constexpr std::uint32_t kState = ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED;
        ui::listview::setItemState(rows, row, kState, kState);
        ui::testing::pressKey(rows, VK_RETURN);
      });
      everyPicture = shown && dialogPicture(shown, page.name) && everyPicture;
      if (shown) onUi([&] { ui::testing::pressKey(shown, VK_ESCAPE); });
    }
    onUi([&] {
      for (const auto& [kind, value] : kTourMutes) window_.Mutes()->Remove(kind, value);
      ui::testing::pressKey(options, VK_ESCAPE);
    });
    WindowHandle about = open(AboutBox::kTemplateId, [this] {
      ui::sendMessage(window_.window(), WM_COMMAND, MainWindow::kAbout, 0);
    });
    everyPicture = about && dialogPicture(about, "16-about") && everyPicture;
    if (about) onUi([&] { ui::testing::pressKey(about, VK_RETURN); });
    return everyPicture;
  }

  // The outbox with two posts that wait (a status and a message), put there for the picture and
  // taken out again, so the demo's server never sees them; the main window's line says so too.
  bool outboxDialog() {
    const outbox::OutboxStore& store = window_.outbox().store();
    std::vector<outbox::QueuedPost> posts(2);
    onUi([&] {
      for (outbox::QueuedPost& post : posts) {
        post.account = window_.client().userName().value_or(u"");
        post.service = currentEndpoints()->service;
      }
      posts[0].text = u"Back on the train, the connection comes and goes.";
      posts[1].kind = outbox::PostKind::Message;
      posts[1].recipient = u"alice";
      posts[1].text = u"Running late, see you at 8:15.";
      for (outbox::QueuedPost& post : posts) store.Add(post);
      window_.UpdateOutboxLine();
    });
    bool everyPicture = picture("24-outbox-line");
    WindowHandle dialog = open(OutboxDialog::kTemplateId, [this] {
      ui::sendMessage(window_.window(), WM_COMMAND, MainWindow::kOutbox, 0);
    });
    everyPicture = dialog && dialogPicture(dialog, "25-outbox") && everyPicture;
    if (dialog) onUi([&] { ui::endDialog(dialog, IDCANCEL); });
    onUi([&] {
      for (const outbox::QueuedPost& post : posts) store.Remove(post.name);
      window_.UpdateOutboxLine();
    });
    return everyPicture;
  }

  // The library's prompt for a user to go to, and its picture viewer with the signed-in user's
  // large profile picture and with a map.
  bool libraryDialogs() {
    constexpr int kScreenNamePrompt = 454;
    constexpr int kPictureViewer = 460;
    const WindowHandle main = window_.window();
    bool everyPicture = true;
    WindowHandle prompt = open(
        kScreenNamePrompt, [main] { ui::sendMessage(main, WM_COMMAND, MainWindow::kGoToUser, 0); });
    everyPicture = prompt && dialogPicture(prompt, "17-go-to-user");
    if (prompt) onUi([&] { ui::endDialog(prompt, IDCANCEL); });
    const std::pair<const char*, std::function<void()>> viewers[] = {
        {"18-profile-picture", [main] { UtilsBinding::ShowProfileImage(main, u"demo"); }},
        {"19-location-map", [main] { UtilsBinding::ShowLocationMap(main, u"Berlin"); }},
    };
    for (const auto& [name, opening] : viewers) {
      WindowHandle viewer = open(kPictureViewer, opening);
      if (viewer) std::this_thread::sleep_for(kPictureSettle);
      everyPicture = viewer && dialogPicture(viewer, name) && everyPicture;
      if (viewer) onUi([&] { ui::endDialog(viewer, IDCANCEL); });
    }
    return everyPicture;
  }

  // The status view of a status with a link and a photo, once its thumbnail has arrived, and the
  // share dialog over it. Data without such a status (a server whose users post no photos) has
  // none to show: the tour says so and goes on.
  bool statusViews() {
    int row = -1;
    std::u16string thumbnail;
    onUi([&] { row = rowWithLinkAndPhoto(thumbnail); });
    if (row < 0) {
      std::fprintf(stderr, "tour: no status with a link and a photo, so no status view picture\n");
      return true;
    }
    WindowHandle view =
        open(StatusView::kTemplateId, [this, row] { window_.list().ActivateRow(row); });
    if (!view) return false;
    waitForImage(ui::control(view, StatusView::kHtmlControl), thumbnail);
    bool everyPicture = dialogPicture(view, "1b-status-view");
    WindowHandle share = open(ShareDialog::kTemplateId, [view] {
      ui::testing::chooseMenuItem(view, kMenuKey, StatusView::kShare);
    });
    everyPicture = share && dialogPicture(share, "1c-share") && everyPicture;
    if (share) onUi([&] { ui::endDialog(share, IDCANCEL); });
    everyPicture = photoViewer(view, thumbnail) && everyPicture;
    onUi([&] { ui::endDialog(view, IDCANCEL); });
    return everyPicture;
  }

  // The photo of that status opened from its view: fitted to the window, then at its actual size.
  bool photoViewer(WindowHandle view, const std::u16string& thumbnail) {
    constexpr int kPictureViewer = 460;
    constexpr int kViewerHtml = 660;
    constexpr std::u16string_view kThumb = u"/show/thumb/";
    const std::size_t at = thumbnail.find(kThumb);
    if (at == std::u16string::npos) return false;
    const std::u16string id = thumbnail.substr(at + kThumb.size());
    const std::u16string full = thumbnail.substr(0, at) + u"/show/full/" + id;
    const WindowHandle statusHtml = ui::control(view, StatusView::kHtmlControl);
    WindowHandle viewer = open(
        kPictureViewer, [statusHtml, id] { ui::testing::tapLink(statusHtml, u"twitpic://" + id); });
    if (!viewer) return false;
    waitForImage(ui::control(viewer, kViewerHtml), full);
    bool everyPicture = dialogPicture(viewer, "1g-photo");
    onUi([&] { ui::testing::pressKey(viewer, '1'); });
    everyPicture = dialogPicture(viewer, "1h-photo-actual-size") && everyPicture;
    onUi([&] { ui::endDialog(viewer, IDCANCEL); });
    return everyPicture;
  }

  // The conversation of the first reply in the list. Data without a reply has none to show: the
  // tour says so and goes on.
  bool conversation() {
    std::shared_ptr<StatusItem> reply;
    onUi([&] { reply = firstReply(); });
    if (!reply) {
      std::fprintf(stderr, "tour: no reply in the list, so no conversation to show\n");
      return true;
    }
    WindowHandle dialog = open(ConversationDialog::kTemplateId, [this, reply] {
      window_.ShowConversation(window_.window(), reply);
    });
    if (!dialog) return false;
    const bool pictured = waitForRows(dialog) && dialogPicture(dialog, "1d-conversation");
    onUi([&] { ui::endDialog(dialog, IDCANCEL); });
    return pictured;
  }

  // A tag's timeline, as the Browse menu or a tapped #tag opens it. A server without tags shows
  // the line that says so, which is pictured then.
  bool browseTag() {
    WindowHandle dialog = open(TimelineDialog::kTemplateId, [this] {
      ShowBrowseTimeline({window_.client(), window_.settings(), window_}, window_.window(),
                         TimelineKind::Tag, u"quorbitmeet");
    });
    if (!dialog) return false;
    const bool pictured = waitForRowsOrNotice(dialog) && dialogPicture(dialog, "1e-browse-tag");
    onUi([&] { ui::endDialog(dialog, IDCANCEL); });
    return pictured;
  }

  // The list of the server's groups that Browse → Groups… opens; a server without a list of
  // groups shows the line that says so.
  bool browseGroups() {
    const WindowHandle main = window_.window();
    WindowHandle dialog = open(GroupPickDialog::kTemplateId, [main] {
      ui::sendMessage(main, WM_COMMAND, BrowseMenu::kGroups, 0);
    });
    if (!dialog) return false;
    const bool pictured =
        waitForRowsOrNotice(dialog) && dialogPicture(dialog, "1f-browse-groups");
    onUi([&] { ui::endDialog(dialog, IDCANCEL); });
    return pictured;
  }

  bool waitForRowsOrNotice(WindowHandle dialog) {
    const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      bool shown = false;
      onUi([&] {
        const WindowHandle list = ui::control(dialog, kListControlId);
        shown = ui::listview::itemCount(list) > 0 || !ui::listview::notice(list).empty();
      });
      if (shown) {
        std::this_thread::sleep_for(kPictureSettle);
        return true;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    std::fprintf(stderr, "tour: a list did not load\n");
    return false;
  }

  std::shared_ptr<StatusItem> firstReply() {
    TimelineList& list = window_.list();
    for (int row = 0; row < list.ItemCount(); ++row) {
      auto entry = list.RowEntry(static_cast<std::size_t>(row));
      if (entry && !entry->inReplyToId().empty()) return entry;
    }
    return nullptr;
  }

  // The first row whose text holds a link to the photo service; thumbnail is its picture's
  // address.
  int rowWithLinkAndPhoto(std::u16string& thumbnail) {
    TimelineList& list = window_.list();
    const PhotoSite site = PhotoSite::FromSettings();
    const std::u16string marker = site.webAddress + u"/show/thumb/";
    for (int row = 0; row < list.ItemCount(); ++row) {
      const auto entry = list.RowEntry(static_cast<std::size_t>(row));
      if (!entry) continue;
      const std::u16string html = RenderStatusHtml(entry->text(), site);
      const std::size_t at = html.find(marker);
      if (at == std::u16string::npos) continue;
      thumbnail = html.substr(at, html.find(u'\'', at) - at);
      return row;
    }
    return -1;
  }

  // A picture that does not come in time is left out of the page rather than holding the tour.
  void waitForImage(WindowHandle html, const std::u16string& address) {
    const auto deadline = std::chrono::steady_clock::now() + kImageTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      bool arrived = false;
      onUi([&] { arrived = ui::html::hasImage(html, address); });
      if (arrived) break;
      std::this_thread::sleep_for(kPollInterval);
    }
    std::this_thread::sleep_for(kPollInterval);  // the page is laid out again with the picture
  }

  // The step's dialog as it opens, or with the step's text typed in; cancelled afterwards.
  bool writingDialog(const WritingStep& step) {
    const bool message = step.open == WritingStep::Open::DirectMessage;
    WindowHandle dialog =
        open(message ? kDirectMessageTemplate : kComposeTemplate, [this, &step] { write(step); });
    if (!dialog) return false;
    if (step.typed) {
      onUi([&] {
        ui::testing::typeText(ui::control(dialog, kTextEdit), step.typed);
        ui::testing::repaint(dialog);
      });
    }
    const bool pictured = dialogPicture(dialog, step.name);
    onUi([&] { ui::endDialog(dialog, IDCANCEL); });
    return pictured;
  }

  // Opens the library's dialog of the step as the signed-in user; the tour cancels it.
  void write(const WritingStep& step) {
    const std::u16string user = window_.client().userName().value_or(u"");
    const std::u16string password = window_.client().password().value_or(u"");
    std::int32_t geotag = 0;
    switch (step.open) {
      case WritingStep::Open::Compose:
        UtilsBinding::ComposeStatus(window_.window(), user.c_str(), password.c_str(), nullptr,
                                    nullptr, &geotag, 0);
        break;
      case WritingStep::Open::Retweet:
        UtilsBinding::ComposeStatus(window_.window(), user.c_str(), password.c_str(),
                                    u"RT @alice: Reading on the train again.", nullptr, &geotag, 1);
        break;
      case WritingStep::Open::DirectMessage:
        UtilsBinding::ComposeDirectMessage(window_.window(), user.c_str(), password.c_str(),
                                           u"alice");
        break;
    }
  }

  // Starts what opens dialog templateId on the user-interface thread without waiting for it (the
  // dialog runs there until the tour ends it); the dialog, or null when it did not open.
  template <typename Opening>
  WindowHandle open(int templateId, Opening opening) {
    heldDialog.want(templateId);
    ui::postToUiThread(opening);
    WindowHandle dialog = heldDialog.wait();
    if (!dialog) std::fprintf(stderr, "tour: dialog %d did not open\n", templateId);
    return dialog;
  }

  // Until the dialog's list has rows, then a moment for their pictures.
  bool waitForRows(WindowHandle dialog) {
    const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int rows = 0;
      onUi([&] { rows = ui::listview::itemCount(ui::control(dialog, kListControlId)); });
      if (rows > 0) {
        std::this_thread::sleep_for(kPictureSettle);
        return true;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    std::fprintf(stderr, "tour: a list did not load\n");
    return false;
  }

  bool dialogPicture(WindowHandle dialog, const char* name) {
    const std::string path = folder_ + "/" + name + ".png";
    bool saved = false;
    onUi([&] { saved = ui::saveWindowPicture(dialog, text::fromUtf8(path)); });
    return reportPicture(path, saved);
  }

  static bool reportPicture(const std::string& path, bool saved) {
    if (!saved) {
      std::fprintf(stderr, "tour: could not write %s\n", path.c_str());
      return false;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    return true;
  }

  MainWindow& window_;
  WindowHandle main_;  // the main window's handle, to tell whether it still exists
  std::string folder_;
};

std::unique_ptr<std::thread> tourThread;
std::atomic<bool> tourDone{false};
bool tourResult = false;

}  // namespace

std::function<void(MainWindow&)> StartTour(std::string folder) {
  return [folder](MainWindow& window) {
    // Nobody is there to answer: hints are acknowledged, and any dialog but the one the tour
    // pictures next is cancelled.
    ui::setModalHook([](const ui::ModalEvent& event) {
      if (event.kind == ui::ModalEvent::Kind::MessageBox) return IDOK;
      if (heldDialog.hold(event)) return 0;
      ui::endDialog(event.window, IDCANCEL);
      return 0;
    });
    if (FAILED(shell::createFolder(text::fromUtf8(folder)))) {
      std::fprintf(stderr, "tour: cannot make %s\n", folder.c_str());
    }
    tourEnded.store(false);
    tourDone.store(false);
    tourThread = std::make_unique<std::thread>([&window, main = window.window(), folder] {
      try {
        TourRun run(window, main, folder);
        tourResult = run.run();
      } catch (const TourEnded&) {
        std::fputs("tour: the program was closed before the tour ended\n", stderr);
        tourResult = false;
      }
      tourDone.store(true);
    });
  };
}

bool FinishTour() {
  if (!tourThread) return false;
  // The loop has ended: a step still waiting for the user-interface thread is answered here (it
  // runs nothing), so that the tour's thread can stop instead of waiting for ever.
  tourEnded.store(true);
  while (!tourDone.load()) {
    ui::pumpMessages();
    std::this_thread::sleep_for(1ms);
  }
  tourThread->join();
  tourThread.reset();
  ui::setModalHook(nullptr);
  return tourResult;
}
