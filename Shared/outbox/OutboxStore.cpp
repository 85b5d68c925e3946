// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/outbox/OutboxStore.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Shared/files/AtomicFile.h"
#include "Shared/files/HexName.h"

namespace outbox {
namespace {

constexpr std::string_view kHeader = "quorbit-outbox 1";
constexpr std::string_view kPrefix = "outbox-";
constexpr std::string_view kSuffix = ".post";
constexpr std::size_t kMaxHexKey = 64;
constexpr std::size_t kMaxFile = 4 * 1024 * 1024;

std::string hex(std::string_view bytes) { return files::hexOf(bytes); }

std::optional<std::string> unhex(std::string_view digits) {
  if (digits.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
    if (error != std::errc() || end != digits.data() + i + 2) return std::nullopt;
    out.push_back(static_cast<char>(value));
  }
  return out;
}

// The account's part of a file name; long names go by their hash so no name outgrows the file
// system. The file itself holds the whole name.
std::string accountKey(std::u16string_view account) {
  return files::hexName(account, kMaxHexKey);
}

bool allOf(std::string_view part, bool (*ok)(char)) {
  return !part.empty() && std::all_of(part.begin(), part.end(), ok);
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isKeyChar(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || c == 'h'; }

std::string fieldLine(std::string_view name, std::u16string_view value) {
  return std::string(name) + " " + hex(text::toUtf8(value)) + "\n";
}

std::string serialise(const QueuedPost& post) {
  const std::string body = text::toUtf8(post.text);
  std::string out(kHeader);
  out += "\n";
  out += fieldLine("account", post.account);
  out += fieldLine("service", post.service);
  out += std::string("kind ") + (post.kind == PostKind::Message ? "message" : "status") + "\n";
  out += fieldLine("reply", post.replyId);
  out += fieldLine("recipient", post.recipient);
  char position[96];
  std::snprintf(position, sizeof position, "position %d %.6f %.6f\n", post.withPosition ? 1 : 0,
                post.latitude, post.longitude);
  out += position;
  out += fieldLine("since", post.sinceId);
  out += "queued " + std::to_string(post.queuedAt) + "\n";
  out += fieldLine("refusal", post.refusal);
  out += "text " + std::to_string(body.size()) + "\n";
  out += body;
  return out;
}

bool readLine(std::string_view& rest, std::string_view& line) {
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) return false;
  line = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  return true;
}

// The value of the line "NAME VALUE".
std::optional<std::string_view> field(std::string_view& rest, std::string_view name) {
  std::string_view line;
  if (!readLine(rest, line) || line.size() < name.size() + 1 || !line.starts_with(name) ||
      line[name.size()] != ' ') {
    return std::nullopt;
  }
  return line.substr(name.size() + 1);
}

bool textField(std::string_view& rest, std::string_view name, std::u16string& out) {
  const auto value = field(rest, name);
  if (!value) return false;
  const auto bytes = unhex(*value);
  if (!bytes) return false;
  out = text::fromUtf8(*bytes);
  return true;
}

std::optional<QueuedPost> parse(std::string_view rest) {
  std::string_view line;
  if (!readLine(rest, line) || line != kHeader) return std::nullopt;
  QueuedPost post;
  if (!textField(rest, "account", post.account) || !textField(rest, "service", post.service)) {
    return std::nullopt;
  }
  const auto kind = field(rest, "kind");
  if (!kind || (*kind != "status" && *kind != "message")) return std::nullopt;
  post.kind = *kind == "message" ? PostKind::Message : PostKind::Status;
  if (!textField(rest, "reply", post.replyId) || !textField(rest, "recipient", post.recipient)) {
    return std::nullopt;
  }
  const auto position = field(rest, "position");
  int with = 0;
  if (!position || std::sscanf(std::string(*position).c_str(), "%d %lf %lf", &with, &post.latitude,
                               &post.longitude) != 3) {
    return std::nullopt;
  }
  post.withPosition = with != 0;
  if (!textField(rest, "since", post.sinceId)) return std::nullopt;
  const auto queued = field(rest, "queued");
  if (!queued ||
      std::from_chars(queued->data(), queued->data() + queued->size(), post.queuedAt).ec !=
          std::errc()) {
    return std::nullopt;
  }
  if (!textField(rest, "refusal", post.refusal)) return std::nullopt;
  const auto length = field(rest, "text");
  // A length that disagrees with the body means a damaged file, not a post to send.
  if (!length || *length != std::to_string(rest.size())) return std::nullopt;
  post.text = text::fromUtf8(rest);
  if (post.text.empty() || post.account.empty()) return std::nullopt;
  if (post.kind == PostKind::Message && post.recipient.empty()) return std::nullopt;
  return post;
}

std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string newName(std::u16string_view account) {
  static std::atomic<unsigned> counter{0};
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%015lld-%d-%u", static_cast<long long>(nowMilliseconds()),
                static_cast<int>(::getpid()), counter.fetch_add(1));
  return std::string(kPrefix) + accountKey(account) + "-" + stamp + std::string(kSuffix);
}

}  // namespace

OutboxStore::OutboxStore(std::string folder) : folder_(std::move(folder)) {}

OutboxStore OutboxStore::BesideSettings() {
  return OutboxStore(std::filesystem::path(registry::userStorePath()).parent_path().string());
}

// outbox-KEY-MILLISECONDS-PID-COUNTER.post
bool OutboxStore::IsPostName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  std::vector<std::string_view> parts;
  for (std::size_t dash; (dash = name.find('-')) != std::string_view::npos;) {
    parts.push_back(name.substr(0, dash));
    name.remove_prefix(dash + 1);
  }
  parts.push_back(name);
  return parts.size() == 4 && parts[0].size() <= kMaxHexKey + 1 && allOf(parts[0], isKeyChar) &&
         allOf(parts[1], isDigit) && allOf(parts[2], isDigit) && allOf(parts[3], isDigit);
}

bool OutboxStore::Add(QueuedPost& post) const {
  if (post.text.empty() || post.account.empty()) return false;
  post.name = newName(post.account);
  if (post.queuedAt == 0) post.queuedAt = nowMilliseconds() / 1000;
  return files::replaceAtomically(folder_, folder_ + "/" + post.name, serialise(post));
}

bool OutboxStore::Replace(const QueuedPost& post) const {
  if (!IsPostName(post.name)) return false;
  return files::replaceAtomically(folder_, folder_ + "/" + post.name, serialise(post));
}

bool OutboxStore::Remove(std::string_view name) const {
  if (!IsPostName(name)) return false;
  return files::removeDurably(folder_, folder_ + "/" + std::string(name));
}

std::optional<QueuedPost> OutboxStore::Load(std::string_view name) const {
  if (!IsPostName(name)) return std::nullopt;
  const auto bytes = files::readSmallFile(folder_ + "/" + std::string(name), kMaxFile);
  if (!bytes) return std::nullopt;
  std::optional<QueuedPost> post = parse(*bytes);
  if (!post) return std::nullopt;
  // A file copied or renamed under another account's name is not that account's post.
  const std::string key = std::string(kPrefix) + accountKey(post->account) + "-";
  if (!name.starts_with(key)) return std::nullopt;
  post->name = std::string(name);
  return post;
}

std::vector<QueuedPost> OutboxStore::List(std::u16string_view account) const {
  std::vector<std::string> names;
  if (DIR* folder = ::opendir(folder_.c_str())) {
    const std::string wanted =
        account.empty() ? std::string(kPrefix) : std::string(kPrefix) + accountKey(account) + "-";
    while (const dirent* entry = ::readdir(folder)) {
      const std::string_view name = entry->d_name;
      if (name.starts_with(wanted) && IsPostName(name)) names.emplace_back(name);
    }
    ::closedir(folder);
  }
  // The time in the name makes the order of names the order of queueing.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto stamp = [](const std::string& name) {
      return name.substr(name.find('-', kPrefix.size()));
    };
    return stamp(a) < stamp(b);
  });
  std::vector<QueuedPost> posts;
  for (const std::string& name : names) {
    std::optional<QueuedPost> post = Load(name);
    if (post && (account.empty() || post->account == account)) posts.push_back(std::move(*post));
  }
  return posts;
}

}  // namespace outbox
