// SPDX-License-Identifier: GPL-3.0-or-later
// The compose dialog's commands that work on the text: attach a photo, insert a shortened link,
// post my location, and the position fix a post with the position box waits for.
#include <charconv>
#include <memory>
#include <string>

#include "Platform/base/Text.h"
#include "Platform/image/PictureCheck.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Window.h"
#include "Shared/http/HttpTransport.h"
#include "Utils/api/LinkShortener.h"
#include "Utils/dialogs/ComposeDialog.h"
#include "Utils/dialogs/DialogStrings.h"
#include "Utils/dialogs/ShortenLinkDialog.h"
#include "Utils/media/LocationReader.h"
#include "Utils/media/PhotoUpload.h"
#include "Utils/media/PicturePicker.h"

namespace {

// The photo service takes pictures of at most 4 MB.
constexpr std::int64_t kMaxPictureBytes = 4 * 1024 * 1024;
// Leaves room for the longest real position: "-90.000000,-180.000000" has 10 + 1 + 11 = 22
// characters.
constexpr std::size_t kMaxPositionChars = 30;
constexpr std::int32_t kShortLinkChars = 260;
constexpr std::int32_t kShortLinkBufferChars = 80;  // what the shortening dialog fills

// "%f": six decimals, "." whatever the locale.
std::u16string degreesText(double degrees) {
  // Ample for coordinates: 48.5 gives "48.500000". A double too long for the array sets error and
  // yields an empty text. to_chars writes no terminator, so the length is taken from end.
  char digits[64];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, degrees, std::chars_format::fixed, 6);
  if (error != std::errc()) return {};
  return text::fromLatin1(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// The location post's text: the short link to a map of the position. Worker thread.
HRESULT locationPostText(double latitude, double longitude, http::Timeouts timeouts,
                         std::u16string& post) {
  const std::u16string position = degreesText(latitude) + u"," + degreesText(longitude);
  HRESULT result = position.size() <= kMaxPositionChars ? S_OK : E_FAIL;
  std::u16string mapLink;
  if (SUCCEEDED(result) && !text::format(mapLink, res::string(dialogs::kMapLink), {position})) {
    result = E_FAIL;
  }
  char16_t shortLink[kShortLinkChars] = {};
  if (SUCCEEDED(result)) {
    HttpTransport transport(timeouts);
    result = api::ShortenLink(transport, mapLink, shortLink, kShortLinkChars);
    transport.shutdown();
  }
  if (SUCCEEDED(result) &&
      !text::format(post, res::string(dialogs::kLocationPost), {std::u16string(shortLink)})) {
    result = E_FAIL;
  }
  return result;
}

}  // namespace

void ComposeDialog::AttachPhoto() {
  if (busy() || request_.retweetMode) return;
  SetBusy(true);
  std::u16string path;
  if (!media::pickPicture(path)) {  // left without choosing: nothing changes
    SetBusy(false);
    return;
  }
  int refusal = 0;
  switch (image::checkPicture(path, kMaxPictureBytes)) {
    case image::PictureKind::Picture:
      break;
    case image::PictureKind::TooLarge:
      refusal = dialogs::kPictureTooLarge;
      break;
    case image::PictureKind::NotPicture:
      refusal = dialogs::kNotAPicture;
      break;
    case image::PictureKind::Missing:
      refusal = dialogs::kFailure;
      break;
  }
  if (refusal == 0) {
    StartPhotoUpload(path);
    return;
  }
  SetBusy(false);
  Warn(refusal);
}

void ComposeDialog::StartPhotoUpload(const std::u16string& path) {
  // The worker fills it; the user-interface thread reads it once the worker is done.
  auto address = std::make_shared<std::u16string>();
  const auto upload = [this, path, address] {
    char16_t result[media::kUploadResultChars] = {};
    media::PhotoUpload job(result);
    HRESULT hr = job.setCredentials(request_.userName, request_.password);
    if (SUCCEEDED(hr)) hr = job.uploadFile(path);
    *address = result;
    return hr;
  };
  const auto uploaded = [this, address](HRESULT result) {
    if (SUCCEEDED(result) && !address->empty()) InsertAtCaret(*address);
    SetBusy(false);
    if (FAILED(result)) Warn(dialogs::kFailure);
  };
  if (StartWork(upload, uploaded)) return;
  SetBusy(false);
  Warn(dialogs::kFailure);
}

void ComposeDialog::InsertShortLink() {
  if (busy() || request_.retweetMode) return;
  SetBusy(true);
  // The shortening dialog reports its own failures.
  char16_t shortLink[kShortLinkBufferChars] = {};
  // Runs on the calling thread without the worker. Anything but S_OK, or an empty link, leaves the
  // text as it was.
  const bool chosen = ShortenLinkPrompt(window(), shortLink, kShortLinkBufferChars) == S_OK;
  if (chosen && shortLink[0] != u'\0') InsertAtCaret(shortLink);
  SetBusy(false);
}

void ComposeDialog::PostMyLocation() {
  if (busy() || request_.retweetMode) return;
  // Mode and waiting flag are set before the reader starts, because the calls its callbacks queue
  // act only on a dialog that is waiting and choose their path by the mode.
  locationMode_.store(LocationMode::LocationPost);
  waitingForPosition_.store(true);
  SetBusy(true);
  const WindowHandle edit = Control(kTextEdit);
  // Saved before the waiting text overwrites it; LocationFailed puts it back.
  textBeforeLocation_ = ui::text(edit);
  ui::setText(edit, res::string(dialogs::kFindingPosition));
  if (!StartReader()) LocationFailed(true);
}

bool ComposeDialog::StartReader() {
  // Remembers whether the start succeeded, so that StopReader stops only a reader this dialog
  // started and a second stop does nothing.
  readerStarted_ = SUCCEEDED(media::locationReader().Start(this));
  return readerStarted_;
}

void ComposeDialog::StopReader() {
  if (!readerStarted_) return;
  readerStarted_ = false;
  media::locationReader().Stop();
}

int ComposeDialog::OnPosition(const device::GpsPosition& position) {
  if (position.satellitesUsed == 0) return 0;  // no solution yet: keep reading
  // Both coordinates are stored before AcceptFix is queued, since AcceptFix reads them back from
  // these fields.
  latitude_.store(position.latitude);
  longitude_.store(position.longitude);
  Later([this] { AcceptFix(); });
  return 1;
}

int ComposeDialog::OnDeviceState(const device::GpsDeviceState&) { return 0; }

void ComposeDialog::OnFailure(bool tellUser) {
  // The waiting flag is tested when the queued call runs, not when the failure arrives: a fix or a
  // cancel may have ended the wait in between.
  Later([this, tellUser] {
    if (waitingForPosition()) LocationFailed(tellUser);
  });
}

void ComposeDialog::AcceptFix() {
  if (!waitingForPosition()) return;  // cancelled meanwhile
  StopReader();
  waitingForPosition_.store(false);
  if (locationMode_.exchange(LocationMode::AttachToPost) == LocationMode::AttachToPost) {
    StartSend();
    return;
  }
  StartLocationPost(latitude_.load(), longitude_.load());
}

void ComposeDialog::StartLocationPost(double latitude, double longitude) {
  // The worker fills it; the user-interface thread reads it once the worker is done.
  auto post = std::make_shared<std::u16string>();
  const auto makePost = [latitude, longitude, timeouts = sendSetup().timeouts, post] {
    return locationPostText(latitude, longitude, timeouts, *post);
  };
  const auto made = [this, post](HRESULT result) { LocationPostEnded(result, *post); };
  if (StartWork(makePost, made)) return;
  locationMode_.store(LocationMode::LocationPost);
  Warn(dialogs::kFailure);
  LocationFailed(false);
}

void ComposeDialog::LocationPostEnded(HRESULT result, const std::u16string& post) {
  if (FAILED(result)) {
    Warn(dialogs::kFailure);
    locationMode_.store(LocationMode::LocationPost);
    LocationFailed(false);
    return;
  }
  const WindowHandle edit = Control(kTextEdit);
  ui::setText(edit, post);
  ui::setFocus(edit);
  ui::button::setCheck(Control(kPositionCheck), true);
  textBeforeLocation_.clear();
  locationMode_.store(LocationMode::AttachToPost);
  SetBusy(false);
}

// Ends both kinds of wait, the location post and the post that wanted a position. Only the first
// has replaced the text, so only then is it restored.
void ComposeDialog::LocationFailed(bool tellUser) {
  if (locationMode_.load() == LocationMode::LocationPost) {
    // The waiting text goes; what the user had written comes back.
    ui::setText(Control(kTextEdit), textBeforeLocation_);
    textBeforeLocation_.clear();
    SetBusy(false);
  }
  UpdateCounter();
  ui::edit::setReadOnly(Control(kTextEdit), false);
  waitingForPosition_.store(false);
  // Reset only after the test at the top, which still needs the old mode.
  locationMode_.store(LocationMode::AttachToPost);
  latitude_.store(0.0);
  longitude_.store(0.0);
  StopReader();
  if (tellUser) Warn(dialogs::kNoPosition);
}
