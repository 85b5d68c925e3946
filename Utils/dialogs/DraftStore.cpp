// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/DraftStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"

namespace dialogs {
namespace {

constexpr std::string_view kHeader = "quorbit-draft 1";
constexpr std::string_view kSuffix = ".draft";
// Longer keys go by their hash, so that no name outgrows what the file system takes.
constexpr std::size_t kMaxHexKey = 128;

const char* kindName(DraftKind kind) {
  switch (kind) {
    case DraftKind::Reply:
      return "reply";
    case DraftKind::Message:
      return "message";
    case DraftKind::Status:
      break;
  }
  return "status";
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

std::string keyPart(std::u16string_view key) {
  std::string encoded = hex(text::toUtf8(key));
  if (encoded.size() <= kMaxHexKey) return encoded;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : encoded) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "h%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

// The line that ties a file to its slot; the whole key, so that two keys sharing a hash differ.
std::string slotLine(const DraftSlot& slot) {
  return std::string("slot ") + kindName(slot.kind) + " " + hex(text::toUtf8(slot.key));
}

std::string serialise(const DraftSlot& slot, const Draft& draft) {
  const std::string body = text::toUtf8(draft.text);
  std::string out(kHeader);
  out += "\n" + slotLine(slot) + "\n";
  out += std::string("geotag ") + (draft.geotag ? "1" : "0") + "\n";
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

std::optional<Draft> parse(const DraftSlot& slot, std::string_view rest) {
  std::string_view line;
  if (!readLine(rest, line) || line != kHeader) return std::nullopt;
  if (!readLine(rest, line) || line != slotLine(slot)) return std::nullopt;
  Draft draft;
  if (!readLine(rest, line) || (line != "geotag 0" && line != "geotag 1")) return std::nullopt;
  draft.geotag = line == "geotag 1";
  if (!readLine(rest, line) || line.substr(0, 5) != "text ") return std::nullopt;
  // A length that disagrees with the body means a damaged file, not a draft to offer.
  if (line.substr(5) != std::to_string(rest.size())) return std::nullopt;
  draft.text = text::fromUtf8(rest);
  if (draft.text.empty()) return std::nullopt;
  return draft;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The rename only lasts a crash of the machine once the folder's entry is on the disk too.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool replaceAtomically(const std::string& folder, const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A stale temporary file left by a crash may carry other permissions.
  bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

}  // namespace

DraftStore::DraftStore(std::string folder) : folder_(std::move(folder)) {}

DraftStore DraftStore::BesideSettings() {
  return DraftStore(std::filesystem::path(registry::userStorePath()).parent_path().string());
}

std::string DraftStore::FileName(const DraftSlot& slot) {
  std::string name = std::string("draft-") + kindName(slot.kind);
  if (slot.kind != DraftKind::Status) name += "-" + keyPart(slot.key);
  return name + std::string(kSuffix);
}

std::string DraftStore::PathOf(const DraftSlot& slot) const {
  return folder_ + "/" + FileName(slot);
}

std::optional<Draft> DraftStore::Load(const DraftSlot& slot) const {
  std::ifstream in(PathOf(slot), std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse(slot, bytes);
}

bool DraftStore::Save(const DraftSlot& slot, const Draft& draft) const {
  if (draft.text.empty()) return Remove(slot);
  return replaceAtomically(folder_, PathOf(slot), serialise(slot, draft));
}

bool DraftStore::Remove(const DraftSlot& slot) const {
  if (::unlink(PathOf(slot).c_str()) == 0) {
    syncFolder(folder_);
    return true;
  }
  return errno == ENOENT;
}

}  // namespace dialogs
