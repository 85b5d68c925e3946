// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drafts of the writing dialogs: what is being written, kept in a file of its own so that it
// outlives the dialog, the program and a crash. There is one draft per slot: a new status, a reply
// to one status, a message to one user. Files live in the settings folder (beside the registry
// file, which is private to the user), are written whole to a temporary file, flushed to the disk
// and renamed over the old one, so a kill at any moment leaves either the old draft or the new.
// A file's name is built from its slot's kind and the hex form of its key, never from the text
// itself, and the file repeats its slot, so a file that turns up under another name is ignored.
//
// Any thread; a slot's file is only ever changed by the dialog that has it open.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dialogs {

enum class DraftKind : std::uint8_t { Status, Reply, Message };

struct DraftSlot {
  DraftKind kind = DraftKind::Status;
  // Reply: the status id replied to; Message: the recipient's screen name; Status: empty.
  std::u16string key;
};

struct Draft {
  std::u16string text;
  bool geotag = false;  // the compose dialog's position box
};

class DraftStore {
 public:
  // Drafts in folder, which must exist.
  explicit DraftStore(std::string folder);
  // The settings folder of the current registry file.
  static DraftStore BesideSettings();

  // The file name of slot within the folder.
  static std::string FileName(const DraftSlot& slot);

  // The draft of slot, if a whole one is stored.
  std::optional<Draft> Load(const DraftSlot& slot) const;
  // Replaces the draft of slot; a draft without text removes it. False when it could not be
  // written (the old draft is then still there).
  bool Save(const DraftSlot& slot, const Draft& draft) const;
  // True also when there was none.
  bool Remove(const DraftSlot& slot) const;

  const std::string& folder() const { return folder_; }

 private:
  std::string PathOf(const DraftSlot& slot) const;

  std::string folder_;
};

}  // namespace dialogs
