// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One photo upload for the compose dialog: the user picks a picture, a worker thread sends it to
// the photo service as a multipart form with the account's name and password (or to the
// account's own server where it takes uploads, with its Basic credentials), and the address of
// the stored photo, followed by one space, lands in the caller's result buffer.
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "Platform/base/Result.h"
#include "Shared/http/HttpTransport.h"

namespace media {

// Characters of the caller's result buffer, terminator included.
inline constexpr std::int32_t kUploadResultChars = 260;
// The reply is judged on its first bytes only.
inline constexpr std::size_t kUploadReplyLimit = 4096;

class PhotoUpload {
 public:
  // result: a caller-owned buffer of kUploadResultChars characters; set to the empty text here.
  explicit PhotoUpload(char16_t* result);
  ~PhotoUpload();
  PhotoUpload(const PhotoUpload&) = delete;
  PhotoUpload& operator=(const PhotoUpload&) = delete;

  HRESULT setCredentials(const char16_t* userName, const char16_t* password);

  // Shows the picker; with a picked file runs the upload on the worker and waits for it, with the
  // wait cursor showing. S_OK when nothing was picked (the result stays empty) or the upload
  // succeeded; E_FAIL otherwise. User-interface thread.
  HRESULT PickAndUpload();

  // The worker's run on path without the picker, waited for; the worker's own result. Any
  // thread: it touches no window, so a caller on the user-interface thread shows the cursor.
  HRESULT uploadFile(std::u16string_view path);

  const std::u16string& path() const { return path_; }

 private:
  HRESULT runWorker();
  HRESULT upload();

  HttpTransport transport_;
  std::thread worker_;
  char16_t* result_;
  std::u16string path_;
  HRESULT workerResult_ = E_FAIL;
};

// The address photos are sent to: the photo service address followed by "api/upload", or for a
// server that takes uploads itself (Shared/settings/ServerUploads.h) its API base followed by
// "statusnet/media/upload".
std::u16string uploadAddress();
std::u16string serverUploadAddress();

// Reads a reply's first bytes: S_OK with the photo's address and one space copied into result
// (kUploadResultChars); E_FAIL without the success marker or the address element; the bounded
// copy's code for an address that does not fit.
HRESULT readUploadReply(std::string_view reply, char16_t* result);

}  // namespace media
