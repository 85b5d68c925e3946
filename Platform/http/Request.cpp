// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/Request.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/http/RequestLog.h"
#include "Platform/http/TlsCheck.h"
#include "Platform/http/TransferPool.h"

namespace http {
namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait for network activity; the stall limit is checked between waits.
constexpr std::chrono::milliseconds kMaxPoll{1000};
constexpr int kMaxRedirects = 5;
constexpr std::size_t kMaxVerbLength = 16;

bool isVerb(std::u16string_view verb) {
  return !verb.empty() && verb.size() <= kMaxVerbLength &&
         std::all_of(verb.begin(), verb.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
}

// The path as it goes on the request line; empty when it cannot be sent.
std::string requestPath(std::u16string_view path) {
  if (path.empty() || path.front() != u'/') return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char byte : text::toUtf8(path)) {
    if (byte <= 0x20 || byte == 0x7F) return {};
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

// Header lines as curl takes them, plus an empty "Expect:" so that a body goes out at once instead
// of after a 100-continue round trip. False for a line that is not "Name:value" in 8-bit text.
bool buildHeaderList(std::u16string_view headers, curl_slist*& list) {
  std::size_t start = 0;
  while (start <= headers.size()) {
    std::size_t end = headers.find(u'\n', start);
    if (end == std::u16string_view::npos) end = headers.size();
    std::u16string_view line = headers.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    start = end + 1;
    if (line.empty()) continue;
    const std::size_t colon = line.find(u':');
    const bool valid = colon != std::u16string_view::npos && colon > 0 &&
                       std::none_of(line.begin(), line.end(),
                                    [](char16_t c) { return c > 0xFF || c == u'\r' || c < 0x20; });
    if (!valid) return false;
    curl_slist* grown = curl_slist_append(list, text::toLatin1(line).c_str());
    if (!grown) return false;
    list = grown;
  }
  curl_slist* grown = curl_slist_append(list, "Expect:");
  if (!grown) return false;
  list = grown;
  return true;
}

}  // namespace

struct Request::State {
  std::shared_ptr<Internet> internet;
  std::unique_ptr<Transfer> transfer;
  std::string url;
  std::string verb;
  bool follow = false;
  bool hasCredentials = false;
  std::string userName;
  std::string password;
  bool https = false;
  TlsCheck tls;

  curl_slist* headers = nullptr;
  std::vector<std::string_view> body;  // borrowed during send() only
  std::size_t bodyPart = 0;
  std::size_t bodyOffset = 0;
  bool uploadDone = true;

  std::vector<char> received;  // unread body bytes from readPos on; never above kBufferLimit
  std::size_t readPos = 0;
  bool paused = false;

  // Once connected, the last moment the server sent something or took body bytes. Before that the
  // connect limit applies.
  bool connected = false;
  Clock::time_point lastActivity;
  // The low-speed window under way and the bytes moved in it.
  Clock::time_point windowStart;
  std::size_t windowBytes = 0;
  // When send() began; reads must end by the read deadline.
  Clock::time_point sentAt;
  bool hasDeadline = false;

  bool attached = false;  // the easy handle is in its multi handle
  bool sent = false;
  bool blockHasLocation = false;  // the header block being read names a redirect target
  bool headersDone = false;
  bool done = false;
  bool bodyFailureLogged = false;
  CURLcode result = CURLE_OK;
  long status = 0;

  CURL* easy() const { return transfer->easy(); }
  CURLM* multi() const { return transfer->multi(); }
  std::size_t unread() const { return received.size() - readPos; }

  bool configure();
  void perform();
  void wait();
  void detach();
  void touch() { lastActivity = Clock::now(); }
  void moved(std::size_t bytes) {
    touch();
    windowBytes += bytes;
  }
  void logOutcome() const;
  void restartWindow() {
    windowStart = Clock::now();
    windowBytes = 0;
  }
  bool tooSlow(Clock::time_point now);

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onUpload(char* buffer, std::size_t size, std::size_t count, void* self);
  static int onSeek(void* self, curl_off_t offset, int origin);
  static int onConnected(void* self, char*, char*, int, int);
};

bool Request::State::configure() {
  CURL* h = easy();
  const Timeouts& limits = internet->timeouts();
  bool ok = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, internet->userAgent().c_str());
  curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!internet->authorityFile().empty()) {
    curl_easy_setopt(h, CURLOPT_CAINFO, internet->authorityFile().c_str());
  }
  if (!internet->authorityFolder().empty()) {
    curl_easy_setopt(h, CURLOPT_CAPATH, internet->authorityFolder().c_str());
  }
  if (https) ok = ok && tls.install(h);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &State::onConnected);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, this);
  if (follow) {
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  }
  if (hasCredentials) {
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(h, CURLOPT_USERNAME, userName.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.c_str());
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &State::onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(kTransferPiece));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &State::onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);

  if (verb == "GET") {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (verb == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    curl_off_t size = 0;
    for (std::string_view piece : body) size += static_cast<curl_off_t>(piece.size());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, size);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &State::onUpload);
    curl_easy_setopt(h, CURLOPT_READDATA, this);
    curl_easy_setopt(h, CURLOPT_SEEKFUNCTION, &State::onSeek);
    curl_easy_setopt(h, CURLOPT_SEEKDATA, this);
    if (verb != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, verb.c_str());
    uploadDone = size == 0;
  }
  return ok;
}

void Request::State::perform() {
  int running = 0;
  if (curl_multi_perform(multi(), &running) != CURLM_OK) {
    done = true;
    result = CURLE_FAILED_INIT;
    return;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi(), &queued)) {
    if (message->msg == CURLMSG_DONE) {
      done = true;
      result = message->data.result;
    }
  }
  if (done) return;
  if (internet->abandoned()) {
    done = true;
    result = CURLE_ABORTED_BY_CALLBACK;
    return;
  }
  const Clock::time_point now = Clock::now();
  const bool stalled = connected && now - lastActivity >= internet->timeouts().stall;
  const bool late = hasDeadline && now - sentAt >= internet->timeouts().readDeadline;
  if (stalled || late || (connected && tooSlow(now))) {
    done = true;
    result = CURLE_OPERATION_TIMEDOUT;
  }
}

void Request::State::logOutcome() const {
  const Clock::duration took = Clock::now() - sentAt;
  if (headersDone) {
    log::answered(verb, url, status, took);
    return;
  }
  long osError = 0;
  curl_easy_getinfo(easy(), CURLINFO_OS_ERRNO, &osError);
  log::failed(verb, url, result == CURLE_OK ? CURLE_GOT_NOTHING : result, osError, took);
}

// Judged once per window, so that a short answer that comes in one burst is never too slow.
bool Request::State::tooSlow(Clock::time_point now) {
  const Timeouts& limits = internet->timeouts();
  if (now - windowStart < limits.lowSpeedWindow) return false;
  const auto seconds = static_cast<std::size_t>(limits.lowSpeedWindow.count());
  if (windowBytes < limits.lowSpeedBytes * seconds) return true;
  restartWindow();
  return false;
}

void Request::State::wait() {
  auto timeout = kMaxPoll;
  if (connected) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        lastActivity + internet->timeouts().stall - Clock::now());
    timeout = std::clamp(left, std::chrono::milliseconds(1), kMaxPoll);
  }
  curl_multi_poll(multi(), nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

void Request::State::detach() {
  if (attached) {
    curl_multi_remove_handle(multi(), easy());
    attached = false;
  }
}

std::size_t Request::State::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& state = *static_cast<State*>(self);
  const std::size_t length = size * count;
  state.moved(length);
  const std::string_view line(data, length);
  if (line.substr(0, 5) == "HTTP/") {
    state.blockHasLocation = false;
  } else if (line.size() > 9 &&
             text::equalsIgnoreCase(text::fromLatin1(line.substr(0, 9)), u"location:")) {
    state.blockHasLocation = true;
  }
  if (line != "\r\n" && line != "\n") return length;
  // The end of one header block: an interim (1xx) answer, a redirect being followed, or the answer.
  long code = 0;
  curl_easy_getinfo(state.easy(), CURLINFO_RESPONSE_CODE, &code);
  if (code < 200) return length;
  if (state.follow && code / 100 == 3 && state.blockHasLocation) return length;
  state.status = code;
  state.headersDone = true;
  return length;
}

std::size_t Request::State::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& state = *static_cast<State*>(self);
  const std::size_t length = size * count;
  state.touch();
  if (!state.headersDone) return length;  // the body of a redirect being followed
  if (state.unread() + length > kBufferLimit) {
    if (state.unread() == 0) return 0;  // a piece larger than the limit ends the transfer
    state.paused = true;                // curl hands this piece over again once resumed
    return CURL_WRITEFUNC_PAUSE;
  }
  if (state.readPos > 0) {
    state.received.erase(state.received.begin(),
                         state.received.begin() + static_cast<std::ptrdiff_t>(state.readPos));
    state.readPos = 0;
  }
  state.received.insert(state.received.end(), data, data + length);
  state.windowBytes += length;
  return length;
}

std::size_t Request::State::onUpload(char* buffer, std::size_t size, std::size_t count,
                                     void* self) {
  auto& state = *static_cast<State*>(self);
  const std::size_t capacity = size * count;
  state.touch();
  std::size_t written = 0;
  while (written < capacity && state.bodyPart < state.body.size()) {
    const std::string_view piece = state.body[state.bodyPart];
    const std::size_t take = std::min(capacity - written, piece.size() - state.bodyOffset);
    std::memcpy(buffer + written, piece.data() + state.bodyOffset, take);
    written += take;
    state.bodyOffset += take;
    if (state.bodyOffset == piece.size()) {
      ++state.bodyPart;
      state.bodyOffset = 0;
    }
  }
  if (state.bodyPart == state.body.size()) state.uploadDone = true;
  state.windowBytes += written;
  return written;
}

// curl rewinds the body when it sends the request again, for instance after a kept-alive
// connection turned out to be closed by the server.
int Request::State::onSeek(void* self, curl_off_t offset, int origin) {
  auto& state = *static_cast<State*>(self);
  if (origin != SEEK_SET || offset != 0 || state.body.empty()) return CURL_SEEKFUNC_CANTSEEK;
  state.bodyPart = 0;
  state.bodyOffset = 0;
  state.uploadDone = false;
  return CURL_SEEKFUNC_OK;
}

// Called once the connection stands (new or reused), before the request goes out.
int Request::State::onConnected(void* self, char*, char*, int, int) {
  auto& state = *static_cast<State*>(self);
  state.connected = true;
  state.touch();
  state.restartWindow();
  return CURL_PREREQFUNC_OK;
}

std::unique_ptr<Request> Request::open(const Connection& connection, std::u16string_view verb,
                                       std::u16string_view path, Redirects redirects) {
  if (!isVerb(verb)) return nullptr;
  const std::string target = requestPath(path);
  if (target.empty() || connection.internet()->abandoned()) return nullptr;
  auto transfer = connection.internet()->pool().take(connection.origin());
  if (!transfer) return nullptr;
  transfer->origin = connection.origin();

  auto state = std::make_unique<State>();
  state->internet = connection.internet();
  state->transfer = std::move(transfer);
  state->url = connection.origin() + target;
  state->verb = text::toUtf8(verb);
  // Credentials go to the connection's server alone, so an answer that points elsewhere is
  // never followed with them.
  state->follow = redirects == Redirects::Follow && !connection.hasCredentials();
  state->hasCredentials = connection.hasCredentials();
  state->userName = connection.userName();
  state->password = connection.password();
  state->https = connection.https();
  state->tls.host = connection.host();
  state->tls.pinnedSha256 = connection.pinnedSha256();
  return std::unique_ptr<Request>(new Request(std::move(state)));
}

Request::Request(std::unique_ptr<State> state) : state_(std::move(state)) {}

Request::~Request() { close(); }

HRESULT Request::send(std::u16string_view headers, std::initializer_list<std::string_view> body) {
  if (!state_ || state_->sent) return E_FAIL;
  State& state = *state_;
  const bool bodyless = state.verb == "GET" || state.verb == "HEAD";
  if (bodyless && std::any_of(body.begin(), body.end(), [](auto p) { return !p.empty(); })) {
    return E_INVALIDARG;
  }
  if (!buildHeaderList(headers, state.headers)) return E_INVALIDARG;
  state.body.assign(body.begin(), body.end());
  state.sent = true;
  state.sentAt = Clock::now();
  state.hasDeadline = bodyless;
  if (!state.configure() || curl_multi_add_handle(state.multi(), state.easy()) != CURLM_OK) {
    state.body.clear();
    return E_FAIL;
  }
  state.attached = true;

  state.perform();
  while (!state.done && !(state.headersDone && state.uploadDone)) {
    state.wait();
    state.perform();
  }
  state.body.clear();
  state.bodyPart = 0;
  state.bodyOffset = 0;
  state.logOutcome();
  return state.headersDone ? S_OK : E_FAIL;
}

std::optional<CertificateFailure> Request::certificateFailure() const {
  if (!state_ || state_->headersDone) return std::nullopt;
  return state_->tls.failure;
}

HRESULT Request::statusCode(std::u16string& code) const {
  code.clear();
  if (!state_ || !state_->headersDone) return E_FAIL;
  code = text::fromLatin1(std::to_string(state_->status));
  return S_OK;
}

std::optional<std::uint64_t> Request::contentLength() const {
  if (!state_ || !state_->headersDone) return std::nullopt;
  curl_off_t length = -1;
  if (curl_easy_getinfo(state_->easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
      length < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(length);
}

HRESULT Request::read(char* buffer, std::size_t capacity, std::size_t& bytesRead) {
  bytesRead = 0;
  if (!buffer || capacity == 0) return E_INVALIDARG;
  if (!state_ || !state_->headersDone) return E_FAIL;
  State& state = *state_;
  for (;;) {
    if (state.unread() > 0) {
      const std::size_t count = std::min(capacity, state.unread());
      std::memcpy(buffer, state.received.data() + state.readPos, count);
      state.readPos += count;
      if (state.readPos == state.received.size()) {
        state.received.clear();
        state.readPos = 0;
      }
      bytesRead = count;
      return S_OK;
    }
    if (state.paused) {
      state.paused = false;
      // The time the reader kept the transfer waiting is no stall or slowness of the server.
      state.touch();
      state.restartWindow();
      if (curl_easy_pause(state.easy(), CURLPAUSE_CONT) != CURLE_OK) {
        state.done = true;
        state.result = CURLE_RECV_ERROR;
      }
      state.perform();
      continue;
    }
    if (state.done) {
      if (state.result == CURLE_OK) return S_OK;
      if (!state.bodyFailureLogged) log::bodyFailed(state.verb, state.url, state.result);
      state.bodyFailureLogged = true;
      return E_FAIL;
    }
    state.wait();
    state.perform();
  }
}

void Request::close() {
  if (!state_) return;
  State& state = *state_;
  // Leaving the multi handle before the body was read to its end closes that connection; after a
  // complete answer the connection stays in the transfer's cache for the next request.
  state.detach();
  curl_easy_reset(state.easy());  // forgets the credentials and the callbacks into this state
  curl_slist_free_all(state.headers);
  state.headers = nullptr;
  state.internet->pool().give(std::move(state.transfer));
  state_.reset();
}

}  // namespace http
