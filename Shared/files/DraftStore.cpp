// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/files/DraftStore.h"

#include <filesystem>
#include <utility>

#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Shared/files/AtomicFile.h"
#include "Shared/files/HexName.h"

namespace dialogs {
namespace {

constexpr std::string_view kHeader = "quorbit-draft 1";
constexpr std::string_view kSuffix = ".draft";
// Longer keys go by their hash, so that no name outgrows what the file system takes.
constexpr std::size_t kMaxHexKey = 128;
// Far more than any text a dialog takes; a larger file is no draft.
constexpr std::size_t kMaxFile = 4 * 1024 * 1024;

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

std::string keyPart(std::u16string_view key) { return files::hexName(key, kMaxHexKey); }

// The line that ties a file to its slot; the whole key, so that two keys sharing a hash differ.
std::string slotLine(const DraftSlot& slot) {
  return std::string("slot ") + kindName(slot.kind) + " " + files::hexOf(text::toUtf8(slot.key));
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
  const std::optional<std::string> bytes = files::readSmallFile(PathOf(slot), kMaxFile);
  if (!bytes) return std::nullopt;
  return parse(slot, *bytes);
}

bool DraftStore::Save(const DraftSlot& slot, const Draft& draft) const {
  if (draft.text.empty()) return Remove(slot);
  return files::replaceAtomically(folder_, PathOf(slot), serialise(slot, draft));
}

bool DraftStore::Remove(const DraftSlot& slot) const {
  return files::removeDurably(folder_, PathOf(slot));
}

}  // namespace dialogs
