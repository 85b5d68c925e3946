// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that read saved answers: timeline, user, userlist, date, html.
#include <cstdio>
#include <optional>
#include <string>

#include "Exe/timeline/DateTime.h"
#include "Exe/timeline/MentionSource.h"
#include "Exe/timeline/ProfileImageSize.h"
#include "Exe/timeline/ServiceDate.h"
#include "Exe/timeline/TimelineStore.h"
#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserProfile.h"
#include "Exe/views/StatusHtml.h"
#include "Platform/base/Text.h"
#include "tools/inspect/Commands.h"
#include "tools/inspect/JsonWriter.h"
#include "tools/inspect/Options.h"

namespace {

// The commands here, apart from `inspectHtml`, hand their text or files to one parser and print a
// single JSON object: the HRESULT under "result", then whatever the parsed object holds. A failed
// parse therefore still prints its fields, and shows in "result" rather than in the exit code.
// Wrong arguments return through `usageError` before anything is parsed. `FixedMention` gives the
// timeline store a mention chosen once at construction, and `writeDate` and `writeEntry` add to a
// writer whose object or array the caller has already opened.
class FixedMention : public MentionSource {
 public:
  explicit FixedMention(std::optional<std::u16string> mention) : mention_(std::move(mention)) {}
  std::optional<std::u16string> mention() const override { return mention_; }

 private:
  std::optional<std::u16string> mention_;
};

// "YYYY-MM-DD hh:mm:ss" in local time, or null for a date that is not valid.
void writeDate(JsonWriter& json, std::string_view key, const DateTime& date) {
  // `f` is filled only when `date.valid()` holds, since the second test is skipped otherwise.
  // Either failure writes null, so the key is present in every case.
  CalendarFields f;
  if (!date.valid() || !dateTimeToFields(date, f)) {
    json.null(key);
    return;
  }
  // A four-digit year gives 19 characters, such as "2009-03-07 04:05:06", plus the terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  json.string(key, std::string_view(buf));
}

// The chain is broken at "createdAt" because `writeDate` takes the writer as an argument; fields
// come out in the order of the calls. The writer must be inside an open array.
void writeEntry(JsonWriter& json, const StatusItem& item) {
  json.beginObject()
      .string("id", item.id())
      .string("screenName", item.screenName())
      .string("name", item.name())
      .string("profileImageUrl", item.profileImageUrl());
  writeDate(json, "createdAt", item.createdAt());
  json.string("text", item.text())
      .string("source", item.source())
      .boolean("mentionsMe", item.mentionsMe())
      .boolean("favorited", item.favorited())
      .endObject();
}

std::u16string pathText(const std::string& path) { return text::fromUtf8(path); }

}  // namespace

// The order of the FILE arguments matters: with a.json b.json, a.json is parsed with merging off
// and b.json with merging on, into the same store.
int inspectTimeline(const Arguments& args) {
  Options options(args, {"large-icons"});
  if (!options.ok()) return usageError(options.error());
  // A missing --kind becomes empty text and so ends in the same usage error as an unknown kind.
  const std::optional<TimelineKind> kind = timelineKindNamed(options.value("kind").value_or(""));
  if (!kind)
    return usageError(
        "timeline needs --kind Tweets|Mentions|DMReceived|DMSent|Favorites|UserTimeline");
  if (options.plain().empty()) return usageError("timeline needs at least one FILE");

  // Set before the first file is parsed, and set to false too when the option is absent.
  setLargeProfileImages(options.flag("large-icons"));
  // "--user ann" gives the mention "@ann"; without --user there is none, which differs from an
  // empty mention.
  std::optional<std::u16string> mention;
  if (auto user = options.value("user")) mention = u"@" + text::fromUtf8(*user);
  // Declared before `store`, which receives its address, so that it is destroyed after the store.
  FixedMention mentions(mention);
  TimelineStore store(*kind, &mentions);

  HRESULT hr = S_OK;
  // The first failure ends the loop, so `hr` keeps that error and later files are not read. The
  // items printed below are then what the store holds at that point.
  for (size_t i = 0; i < options.plain().size() && SUCCEEDED(hr); ++i) {
    store.setMergeMode(i > 0);  // the first file replaces, every later one merges in front
    hr = store.parseFile(pathText(options.plain()[i]));
  }

  JsonWriter json;
  json.beginObject().result("result", hr).number("parsedCount", store.parsedCount());
  json.optionalString("sinceId", store.sinceId());
  json.beginArray("items");
  for (size_t i = 0; i < store.count(); ++i) writeEntry(json, *store.entryAt(i));
  json.endArray().endObject();
  return printJson(json.text());
}

int inspectUser(const Arguments& args) {
  if (args.size() != 1) return usageError("usage: user FILE");
  UserProfile profile;
  const HRESULT hr = profile.parseFile(pathText(args[0]));
  JsonWriter json;
  json.beginObject()
      .result("result", hr)
      .string("screenName", profile.screenName())
      .string("name", profile.name())
      .string("location", profile.location())
      .string("url", profile.url())
      .string("description", profile.description())
      .number("followersCount", profile.followersCount())
      .number("friendsCount", profile.friendsCount())
      .string("profileImageUrl", profile.profileImageUrl());
  writeDate(json, "createdAt", profile.createdAt());
  json.endObject();
  return printJson(json.text());
}

// The paging fields come from the list itself, so a caller can tell from one saved page whether
// and how to ask for the next.
int inspectUserList(const Arguments& args) {
  if (args.size() != 1) return usageError("usage: userlist FILE");
  UserList list;
  const HRESULT hr = list.parseFile(pathText(args[0]));
  JsonWriter json;
  // Where the next page is: by cursor, or by number for servers that page so (0: by cursor).
  json.beginObject()
      .result("result", hr)
      .string("nextCursor", list.nextCursor())
      .boolean("hasNextPage", list.hasNextPage())
      .number("nextPageNumber", list.nextPage().number);
  json.beginArray("users");
  for (size_t i = 0; i < list.count(); ++i) {
    const auto user = list.userAt(i);
    json.beginObject()
        .string("screenName", user->screenName())
        .string("name", user->name())
        .string("location", user->location())
        .number("followersCount", user->followersCount())
        .string("profileImageUrl", user->profileImageUrl())
        .endObject();
  }
  json.endArray().endObject();
  return printJson(json.text());
}

// `hr` needs no test here: `writeDate` checks `createdAt` itself and prints null if the parse left
// it invalid.
int inspectDate(const Arguments& args) {
  if (args.size() != 1) return usageError("usage: date TEXT");
  const std::u16string serviceDate = text::fromUtf8(args[0]);
  DateTime createdAt;
  const HRESULT hr = parseServiceDate(serviceDate.c_str(), createdAt);
  JsonWriter json;
  json.beginObject().result("result", hr);
  writeDate(json, "createdAt", createdAt);
  json.endObject();
  return printJson(json.text());
}

// Writes the bare HTML with no JSON around it and no newline added, so redirected output holds
// exactly the rendered bytes.
int inspectHtml(const Arguments& args) {
  if (args.size() != 1) return usageError("usage: html TEXT");
  const std::string html =
      text::toUtf8(RenderStatusHtml(text::fromUtf8(args[0]), PhotoSite::FromSettings()));
  std::fwrite(html.data(), 1, html.size(), stdout);
  return 0;
}
