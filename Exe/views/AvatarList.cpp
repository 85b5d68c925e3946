// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/AvatarList.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Exe/net/AvatarFetch.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/UserItem.h"
#include "Exe/views/WorkerWait.h"
#include "Platform/image/SquareDecode.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/Layout.h"

namespace {
constexpr int kDefaultAvatarImage = 900;
constexpr int kBodyLines = 3;

// The height that lines of wrapped text take in font, as the drawing lays them out. A font's
// line pitch there can be a pixel more than its rounded ascent and descent, so a body block of
// three times its height would hold only two of the lines it is meant for.
int wrappedLinesHeight(FontHandle font, int lines) {
  const ui::TextMetrics metrics = ui::fontMetrics(font);
  const int rounded = lines * (metrics.height + metrics.externalLeading);
  const std::unique_ptr<ui::DeviceContext> dc = ui::screenContext();
  if (!dc) return rounded;
  const ui::ScopedSelect selected(*dc, font);
  std::u16string text = u"X";
  for (int line = 1; line < lines; ++line) text += u"\nX";
  Rect box{0, 0, 1000, 0};
  dc->drawText(text, box, ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
  return std::max(rounded, box.height());
}

}  // namespace

// The avatar worker's view of the list. Every call reaches the list on the user-interface thread;
// once the list has gone (detach, also on that thread) the worker sees no rows.
class AvatarList::Rows : public AvatarRows {
 public:
  explicit Rows(AvatarList* list) : list_(list) {}
  void detach() { list_ = nullptr; }

  std::vector<std::shared_ptr<UserItem>> users() override {
    std::vector<std::shared_ptr<UserItem>> users;
    ui::runOnUiThread([&] {
      if (!list_) return;
      const int count = list_->ItemCount();
      users.reserve(static_cast<std::size_t>(std::max(count, 0)));
      for (int row = 0; row < count; ++row) users.push_back(list_->RowUser(row));
    });
    return users;
  }
  void redrawRows(const std::vector<ArrivedRow>& rows) override {
    ui::runOnUiThread([&] {
      if (!list_ || !list_->window()) return;
      for (const ArrivedRow& arrived : rows) {
        if (list_->RowUser(arrived.row) != arrived.user) continue;  // the rows moved meanwhile
        // The row's picture has just been fetched: read its file again.
        arrived.user->useAvatarPath(
            [this](const std::u16string& path) { list_->pictures_->forget(path); });
        const int row = static_cast<int>(arrived.row);
        ui::listview::redrawItems(list_->window(), row, row);
      }
    });
  }
  void paintNow() override {
    ui::runOnUiThread([&] {
      if (list_ && list_->window()) ui::invalidate(list_->window());
    });
  }

 private:
  AvatarList* list_;  // user-interface thread only
};

AvatarList::AvatarList(ServiceClient& client, const Settings& settings)
    : client_(client),
      settings_(settings),
      pictures_(std::make_unique<AvatarPictures>(AvatarSide(), CornerSize())),
      rows_(std::make_shared<Rows>(this)),
      avatarWorker_(std::make_unique<AvatarWorker>(
          [&client](UserItem& user) { return fetchAvatar(user, client); }, WorkerEnded)) {}

AvatarList::~AvatarList() {
  rows_->detach();
  avatarWorker_.reset();  // stops a run without waiting for its download
  pictures_.reset();      // its default picture refers to defaultAvatar_, which goes after it
}

int AvatarList::AvatarSide() { return ScaleX(52); }
int AvatarList::CornerSize() { return ScaleX(10); }

HRESULT AvatarList::MeasureItem(MeasureItemRecord* record) {
  if (!record) return E_INVALIDARG;
  if (!window() || !headerFont() || !bodyFont()) return E_FAIL;
  const ui::TextMetrics header = ui::fontMetrics(headerFont());
  headerHeight_ = header.height + header.externalLeading;
  bodyHeight_ = wrappedLinesHeight(bodyFont(), kBodyLines);
  // A bottom margin, the separator, one header line and three body lines.
  record->itemHeight = ScaleX(5) + ScaleY(1) + headerHeight_ + bodyHeight_;
  return S_OK;
}

HRESULT AvatarList::CreateAvatarImageList() {
  if (imageList()) return S_OK;
  const int side = AvatarSide();
  ui::ImageList images(ui::createImageList(side, side));
  if (!images) return E_FAIL;
  SetImageList(std::move(images));
  return S_OK;
}

HRESULT AvatarList::loadDefaultAvatar() {
  if (defaultAvatar_) return S_OK;
  const int side = AvatarSide();
  defaultAvatar_.reset(ui::loadImageResource(kDefaultAvatarImage, side, side));
  return defaultAvatar_ ? S_OK : E_FAIL;
}

HRESULT AvatarList::startAvatarWorker() { return avatarWorker_->start(rows_, showsPictures()); }

bool AvatarList::avatarWorkerRunning() const { return avatarWorker_->running(); }

void AvatarList::stopAvatarWorker() { avatarWorker_->stop(); }

HRESULT AvatarList::drawAvatar(const UserItem* user, ui::DeviceContext& dc, Colour background,
                               const Point* position) const {
  if (!showsPictures()) return S_OK;
  if (!user || !position) return E_FAIL;
  ui::BitmapHandle picture = nullptr;
  // A picture that fails shows the default.
  user->useAvatarPath([&](const std::u16string& path) { picture = pictures_->pictureFor(path); });
  if (!picture) picture = pictures_->defaultPicture(defaultAvatar_.get());
  if (!picture) return E_FAIL;
  // The kept picture's corners are transparent: the background shows through them.
  const int side = AvatarSide();
  const Rect square{position->x, position->y, position->x + side, position->y + side};
  return dc.fillSolid(square, background) && dc.drawBitmap(picture, square) ? S_OK : E_FAIL;
}

// Images is a flag: any value but 0 shows the pictures, as the settings read it (a stored 5 is on),
// the options page shows it and the avatar worker and drawAvatar take it.
bool AvatarList::showsPictures() const { return settings_.Images != 0; }

bool AvatarList::RowSelected(const DrawItemRecord& record) {
  return (record.itemState & ODS_SELECTED) != 0;
}

int AvatarList::TextColumnWidth(int rowWidth) const {
  const int margin = ScaleX(3);
  const int left = showsPictures() ? margin + AvatarSide() + ScaleX(5) : margin;
  return rowWidth - left - margin;
}

HRESULT AvatarList::BeginPictureRow(const DrawItemRecord& record, Colour background,
                                    RowFrame& frame) {
  if (!record.dc || record.itemId < 0) return E_INVALIDARG;
  if (!window() ||
      !ui::listview::itemRect(window(), record.itemId, ui::listview::LVIR_BOUNDS, frame.row) ||
      !ui::listview::itemRect(window(), record.itemId, ui::listview::LVIR_LABEL, frame.label)) {
    return E_FAIL;
  }
  const int g = ScaleX(5);
  frame.margin = ScaleX(3);
  frame.textLeft =
      showsPictures() ? frame.margin + AvatarSide() + g : frame.label.left + frame.margin;
  frame.textRight = frame.label.right - frame.margin;
  frame.row.bottom -= ScaleY(1);
  record.dc->fillSolid(frame.row, background);
  if (headerHeight_ == 0) {
    MeasureItemRecord measure;
    MeasureItem(&measure);
  }
  frame.headerHeight = headerHeight_;
  frame.bodyHeight = bodyHeight_;
  return S_OK;
}

HRESULT AvatarList::EndPictureRow(const DrawItemRecord& record, const RowFrame& frame,
                                  const UserItem& user, Colour background) const {
  const Point avatarAt{frame.margin, frame.label.top + frame.margin};
  const HRESULT result =
      drawAvatar(&user, *record.dc, background, showsPictures() ? &avatarAt : nullptr);
  if (SUCCEEDED(result)) DrawSeparator(*record.dc, record, frame.row.right);
  return result;
}

HRESULT AvatarList::makeAvatarBitmap(std::u16string_view filePath, ui::Bitmap& out) {
  out.reset();
  if (filePath.empty()) return E_INVALIDARG;
  // A cached file is whatever the image address delivered; a huge one is never decoded.
  std::error_code error;
  const auto bytes =
      std::filesystem::file_size(std::filesystem::path(std::u16string(filePath)), error);
  if (error || bytes == 0 || bytes > static_cast<std::uintmax_t>(image::kMaxFileBytes)) {
    return E_FAIL;
  }
  const int side = AvatarSide();
  out.reset(ui::loadBitmapFile(filePath, side, side));
  return out ? S_OK : E_FAIL;
}

HRESULT AvatarList::drawRounded(ui::DeviceContext& dc, ui::BitmapHandle picture, Colour background,
                                Point position) {
  if (!picture) return E_FAIL;
  const int side = AvatarSide();
  const Rect square{position.x, position.y, position.x + side, position.y + side};
  const ui::Brush brush(ui::createPatternBrush(picture));
  const ui::Pen pen(ui::createPen(1, background));
  if (!brush || !pen || !dc.fillSolid(square, background)) return E_FAIL;
  const ui::ScopedSelect selectedBrush(dc, brush);
  const ui::ScopedSelect selectedPen(dc, pen);
  const int corner = CornerSize();
  return dc.roundRect(square, corner, corner) ? S_OK : E_FAIL;
}
