// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list whose rows show profile pictures: the default picture (image 900 of the resource bundle),
// the avatar worker that fetches missing pictures after each load, and the drawing of a picture as
// a square with rounded corners, decoded once from its file and kept for the paints that follow
// (AvatarPictures). The row height is
// one header line and three body lines with a bottom margin and the separator.
//
// The row frame is the lists' one: DrawPictureRow fills the row, places the picture and the texts
// and draws the picture and the separator; the subclass's DrawItem draws only its texts into it.
//
// A subclass overrides (besides those of OwnerDrawList):
//   RowUser  - the user a row shows, as a shared record, so that the avatar worker keeps it alive
//              while it fetches, whatever happens to the row meanwhile.
// A subclass may override:
//   MeasureItem - stores the header line height and body block height used by the drawing.
// A subclass must not touch:
//   the worker's row adapter; it is detached when the list goes.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "Exe/net/AvatarWorker.h"
#include "Exe/views/AvatarPictures.h"
#include "Exe/views/OwnerDrawList.h"
#include "Platform/base/Result.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Handles.h"

class ServiceClient;
class UserItem;
struct Settings;

class AvatarList : public OwnerDrawList {
 public:
  // Both borrowed; they must outlive the list and any avatar worker it starts.
  AvatarList(ServiceClient& client, const Settings& settings);
  ~AvatarList() override;

  // The picture's side A and the size R of the ellipse that rounds its corners, in pixels.
  static int AvatarSide();
  static int CornerSize();

  HRESULT MeasureItem(MeasureItemRecord* record) override;
  int headerLineHeight() const { return headerHeight_; }
  int bodyBlockHeight() const { return bodyHeight_; }

  // Called on the user-interface thread. Null when the row has no record.
  virtual std::shared_ptr<UserItem> RowUser(std::size_t row) const = 0;

  // Gives the list its image list of A x A pictures unless it has one; the lists make it before
  // their first fill. The pictures are rounded as they are painted onto the row, so drawing does
  // not pass through it. E_FAIL when it cannot be made.
  HRESULT CreateAvatarImageList();
  // Loads image 900 into the default picture unless it is loaded. E_FAIL when it cannot be.
  HRESULT loadDefaultAvatar();
  bool hasDefaultAvatar() const { return static_cast<bool>(defaultAvatar_); }
  // S_OK without a worker when Images is 0 or the list has no rows; E_FAIL when no thread starts.
  HRESULT startAvatarWorker();
  bool avatarWorkerRunning() const;
  // Tells a running avatar worker to end after the picture it is fetching; returns at once.
  void stopAvatarWorker();

  // Draws user's picture with its top-left corner at position, rounded into background. The
  // user's cached file when it decodes, otherwise the default picture. S_OK without drawing when
  // Images is 0; E_FAIL without a user or position, or when not even the default can be drawn.
  HRESULT drawAvatar(const UserItem* user, ui::DeviceContext& dc, Colour background,
                     const Point* position) const;
  // The file decoded straight to A x A into out (which frees what it held); E_FAIL, with out
  // empty, when it is missing, too large or not a picture.
  static HRESULT makeAvatarBitmap(std::u16string_view filePath, ui::Bitmap& out);
  // Paints picture at (x, y) as an A x A square whose corners are cut to background, with a
  // one-pixel border of background. E_FAIL when the picture cannot be painted.
  static HRESULT drawRounded(ui::DeviceContext& dc, ui::BitmapHandle picture, Colour background,
                             Point position);

 protected:
  // Where the texts of a picture row go. Pictures are shown while the Images setting is not 0.
  struct RowFrame {
    Rect row;              // the whole row above its separator
    Rect label;            // the row's label rectangle; the header line starts at its top
    int margin = 0;        // M: around the picture, and between the texts and the right edge
    int textLeft = 0;      // right of the picture, or at the label's left margin without one
    int textRight = 0;     // the label's right edge less the margin
    int headerHeight = 0;  // one line of the header font
    int bodyHeight = 0;    // three lines of the body font
  };
  static bool RowSelected(const DrawItemRecord& record);
  // The width the texts of a row of rowWidth get, as DrawPictureRow lays the row out.
  int TextColumnWidth(int rowWidth) const;
  // Draws row record.itemId showing user: fills the row above its separator with background, has
  // texts(dc, frame) draw the row's texts, then paints the picture (while pictures are shown) and
  // the separator. E_INVALIDARG without a context or row, E_FAIL when the row has no rectangle;
  // a picture that fails leaves the separator out and is the result.
  template <typename Texts>
  HRESULT DrawPictureRow(const DrawItemRecord& record, const UserItem& user, Colour background,
                         Texts&& texts) {
    RowFrame frame;
    const HRESULT framed = BeginPictureRow(record, background, frame);
    if (FAILED(framed)) return framed;
    texts(*record.dc, static_cast<const RowFrame&>(frame));
    return EndPictureRow(record, frame, user, background);
  }
  const Settings& settings() const { return settings_; }
  // The record held for row, while the row is still the one the list inserted for it: rows removed
  // or added around the list's own fill no longer line up with the records held.
  template <typename Record>
  std::shared_ptr<Record> HeldRow(const std::vector<std::shared_ptr<Record>>& held,
                                  std::size_t row) const {
    if (row >= held.size()) return nullptr;
    const std::shared_ptr<Record>& record = held[row];
    if (GetItemRecord(static_cast<int>(row)) != reinterpret_cast<LParam>(record.get())) {
      return nullptr;
    }
    return record;
  }
  ServiceClient& client() const { return client_; }

 private:
  class Rows;

  bool showsPictures() const;
  HRESULT BeginPictureRow(const DrawItemRecord& record, Colour background, RowFrame& frame);
  HRESULT EndPictureRow(const DrawItemRecord& record, const RowFrame& frame, const UserItem& user,
                        Colour background) const;

  ServiceClient& client_;
  const Settings& settings_;
  ui::Bitmap defaultAvatar_;
  // Painting keeps what it decodes and makes; drawAvatar is logically const.
  std::unique_ptr<AvatarPictures> pictures_;
  int headerHeight_ = 0;
  int bodyHeight_ = 0;
  std::shared_ptr<Rows> rows_;
  std::unique_ptr<AvatarWorker> avatarWorker_;
};
