// SPDX-License-Identifier: GPL-3.0-or-later
// The mute command: lists and changes an account's mutes in a config folder, the way the program's
// Muted page does, so that scripts and tests can set them up.
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Exe/timeline/MuteList.h"
#include "Platform/base/Text.h"
#include "Shared/settings/SettingsKey.h"
#include "tools/inspect/Commands.h"
#include "tools/inspect/JsonWriter.h"
#include "tools/inspect/Options.h"

namespace {

constexpr char kUsage[] =
    "usage: mute add|remove KIND VALUE | mute list [KIND] [--config DIR] [--account NAME] "
    "(KIND: user, word, tag, program)";

// The account whose mutes are meant: --account, or the last one signed in.
std::optional<std::u16string> accountOf(const Options& options) {
  if (const auto named = options.value("account")) return text::fromUtf8(*named);
  RegistryKey key;
  std::u16string user;
  if (FAILED(key.open(registry::Root::CurrentUser, kSettingsKey)) ||
      FAILED(key.readString(u"LastUser2", user, 51)) || user.empty()) {
    return std::nullopt;
  }
  return user;
}

int printList(const MuteList& mutes, std::optional<MuteKind> only) {
  JsonWriter json;
  json.beginObject().string("account", mutes.account());
  for (MuteKind kind : kMuteKinds) {
    if (only && *only != kind) continue;
    json.beginArray(text::toUtf8(muteKindName(kind)));
    for (const std::u16string& value : mutes.Values(kind)) json.string({}, value);  // an array's items have no key
    json.endArray();
  }
  json.endObject();
  return printJson(json.text());
}

}  // namespace

int inspectMute(const Arguments& args) {
  const Options options(args, {});
  if (!options.ok()) return usageError(options.error());
  const auto& plain = options.plain();
  if (plain.empty()) return usageError(kUsage);
  const std::string& action = plain[0];
  // The folder is chosen before the settings are first opened.
  if (const auto folder = options.value("config")) setenv("XDG_CONFIG_HOME", folder->c_str(), 1);
  std::optional<MuteKind> kind;
  if (plain.size() > 1) {
    kind = muteKindNamed(text::fromUtf8(plain[1]));
    if (!kind) return usageError("unknown kind " + plain[1] + "; " + kUsage);
  }
  const bool changes = action == "add" || action == "remove";
  if ((changes && plain.size() != 3) || (action == "list" && plain.size() > 2) ||
      (!changes && action != "list")) {
    return usageError(kUsage);
  }
  const auto account = accountOf(options);
  if (!account) return usageError("no account: give --account NAME");
  MuteList mutes;
  if (FAILED(mutes.Load(*account))) return usageError("not an account name: " + text::toUtf8(*account));
  if (action == "list") return printList(mutes, kind);
  const std::u16string value = text::fromUtf8(plain[2]);
  const HRESULT hr = action == "add" ? mutes.Add(*kind, value) : mutes.Remove(*kind, value);
  JsonWriter json;
  json.beginObject().result("result", hr).string("account", mutes.account());
  json.string("kind", std::u16string(muteKindName(*kind)));
  json.string("value", MuteList::Normalised(*kind, value)).endObject();
  printJson(json.text());
  return FAILED(hr) ? 1 : 0;
}
