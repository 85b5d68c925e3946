// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/PhotoUpload.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "Platform/base/Text.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/ServerUploads.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/api/BoundedCopy.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/NoThrow.h"
#include "Utils/media/PicturePicker.h"
#include "Utils/media/UploadForm.h"

namespace media {

namespace {

constexpr std::string_view kSuccessMarker = "<rsp stat=\"ok\">";
constexpr std::u16string_view kAddressStart = u"<mediaurl>";
constexpr std::u16string_view kAddressEnd = u"</mediaurl>";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file plus one zero byte; the picture is held in memory once.
HRESULT readPicture(std::u16string_view path, std::vector<char>& bytes, std::size_t& size) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(text::toUtf8(path).c_str(), "rb"));
  if (!file) return E_FAIL;
  struct stat st;
  // Opening a directory for reading can succeed, so the file type is checked before the size is
  // measured.
  if (::fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return E_FAIL;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return E_FAIL;
  long end = std::ftell(file.get());
  if (end < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return E_FAIL;
  size = static_cast<std::size_t>(end);
  try {
    bytes.assign(size + 1, '\0');
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // An empty file skips the read and still succeeds with size 0.
  if (size > 0 && std::fread(bytes.data(), 1, size, file.get()) != size) return E_FAIL;
  return S_OK;
}

// The reply's first bytes, as many as one read of kUploadReplyLimit bytes gives: pieces are
// gathered until that many have come or the body ends.
HRESULT readReplyStart(http::Request& request, std::string& reply) {
  // Each read asks only for what is left: after pieces of 1500 and 1500 bytes the third asks for
  // 1096.
  reply.assign(kUploadReplyLimit, '\0');
  std::size_t filled = 0;
  while (filled < kUploadReplyLimit) {
    std::size_t got = 0;
    if (FAILED(request.read(reply.data() + filled, kUploadReplyLimit - filled, got))) return E_FAIL;
    if (got == 0) break;
    filled += got;
  }
  reply.resize(filled);
  return S_OK;
}

}  // namespace

std::u16string uploadAddress() { return currentEndpoints()->photo + u"api/upload"; }

std::u16string serverUploadAddress() {
  return currentEndpoints()->readApi + u"statusnet/media/upload";
}

HRESULT readUploadReply(std::string_view reply, char16_t* result) {
  if (reply.find(kSuccessMarker) == std::string_view::npos) return E_FAIL;
  std::u16string text = text::fromLatin1(reply);
  auto start = text.find(kAddressStart);
  if (start == std::u16string::npos) return E_FAIL;
  // rest is a view into text, so text has to stay alive until address is copied out.
  std::u16string_view rest = std::u16string_view(text).substr(start + kAddressStart.size());
  auto end = rest.find(kAddressEnd);
  if (end == std::u16string_view::npos) return E_FAIL;
  std::u16string address(rest.substr(0, end));
  // The space counts towards the buffer: 260 characters hold an address of at most 258, the space
  // and the terminator. A reply with <mediaurl>abc</mediaurl> gives "abc ".
  address += u' ';
  return api::copyBounded(result, kUploadResultChars, address);
}

// A null buffer is accepted here and refused later by runWorker.
PhotoUpload::PhotoUpload(char16_t* result) : result_(result) {
  if (result_) result_[0] = u'\0';
}

PhotoUpload::~PhotoUpload() {
  // Destroying a joinable thread ends the process, and the worker uses transport_, so the join
  // comes before the shutdown.
  if (worker_.joinable()) worker_.join();
  transport_.shutdown();
}

HRESULT PhotoUpload::setCredentials(const char16_t* userName, const char16_t* password) {
  return transport_.setCredentials(api::textArgument(userName), api::textArgument(password));
}

HRESULT PhotoUpload::PickAndUpload() {
  if (!pickPicture(path_)) {
    path_.clear();
    return S_OK;
  }
  // The picker ran here, on the user-interface thread, which now waits for the worker.
  const WaitCursor cursor;
  return runWorker() == S_OK ? S_OK : E_FAIL;
}

HRESULT PhotoUpload::uploadFile(std::u16string_view path) {
  path_ = path;
  return runWorker();
}

HRESULT PhotoUpload::runWorker() {
  if (!result_) return E_INVALIDARG;
  workerResult_ = E_FAIL;
  try {
    // An exception leaving the thread function would end the process, hence noThrow inside the
    // thread.
    worker_ = std::thread([this] { workerResult_ = api::noThrow([this] { return upload(); }); });
  } catch (const std::system_error&) {
    return E_FAIL;
  }
  // workerResult_ needs no lock: it is read only after the join.
  worker_.join();
  return workerResult_;
}

HRESULT PhotoUpload::upload() {
  std::vector<char> picture;
  std::size_t size = 0;
  HRESULT hr = readPicture(path_, picture, size);
  if (FAILED(hr)) return hr;

  auto user = transport_.userName();
  auto password = transport_.password();
  // A server that takes uploads itself gets the picture with the account's Basic credentials,
  // which go to that server alone; the photo service takes the account in the form.
  const bool toServer = user && ReadServerUploads(*user);
  std::unique_ptr<http::Connection> connection;
  std::unique_ptr<http::Request> request;
  hr = transport_.request(toServer ? serverUploadAddress() : uploadAddress(), u"POST", toServer,
                          false, false, &connection, &request);
  if (FAILED(hr)) return hr;
  UploadForm form =
      toServer ? buildMediaForm() : buildUploadForm(user ? *user : u"", password ? *password : u"");
  // The status is not examined: the service's reply text alone tells success.
  if (FAILED(request->send(form.header,
                           {form.head, std::string_view(picture.data(), size), form.tail}))) {
    return E_FAIL;
  }
  std::string reply;
  if (FAILED(readReplyStart(*request, reply))) return E_FAIL;
  return readUploadReply(reply, result_);
}

}  // namespace media
