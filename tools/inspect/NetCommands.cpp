// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that talk to a service: get (one address), fetch (a timeline store's refresh) and
// conversation (the thread of one status).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "tools/inspect/Commands.h"
#include "tools/inspect/JsonWriter.h"
#include "tools/inspect/Options.h"

namespace {

// The user from --user and the password from the variable named by --password-env; a user without a
// password (or the other way round) is a usage error.
bool readCredentials(const Options& options, std::optional<std::u16string>& user,
                     std::optional<std::u16string>& password, std::string& error) {
  const auto name = options.value("user");
  const auto variable = options.value("password-env");
  // With neither option the request is anonymous: both outputs stay unset and this counts as
  // success.
  if (!name && !variable) return true;
  // A variable that is not set gives no secret, so it ends in the same error as a missing
  // --password-env.
  const auto secret = secretFromEnvironment(variable);
  if (!name || !secret) {
    error = "--user needs --password-env naming a set environment variable";
    return false;
  }
  user = text::fromUtf8(*name);
  password = text::fromUtf8(*secret);
  return true;
}

}  // namespace

int inspectGet(const Arguments& args) {
  // No flags are declared, so every --name here takes the argument after it as its value.
  Options options(args, {});
  if (!options.ok()) return usageError(options.error());
  if (options.plain().size() != 1)
    return usageError("usage: get URL [--user NAME --password-env VAR] [--to FILE]");
  std::optional<std::u16string> user, password;
  std::string error;
  if (!readCredentials(options, user, password, error)) return usageError(error);

  HttpTransport transport;
  HRESULT hr = S_OK;
  // If the credentials are refused, no request is made and this code is the one reported.
  if (user) hr = transport.setCredentials(*user, *password);
  const std::u16string url = text::fromUtf8(options.plain()[0]);
  std::u16string body;
  const auto to = options.value("to");
  if (SUCCEEDED(hr)) {
    // The last argument is true just when a user was given, so an anonymous call does not ask for
    // credentials to be used.
    hr = to ? transport.downloadToFile(url, text::fromUtf8(*to), user.has_value())
            : transport.getToString(url, body, user.has_value());
  }
  JsonWriter json;
  json.beginObject()
      .result("result", hr)
      .boolean("authenticationFailed", transport.authenticationFailed() != 0);
  // The answer is ISO-8859-1 text, one character per byte.
  if (!to) json.string("text", body);
  json.endObject();
  transport.shutdown();
  return printJson(json.text());
}

namespace {

// The service at the address given, with the default count.
class InspectHooks : public ServiceClientHooks {
 public:
  explicit InspectHooks(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }

 private:
  std::u16string base_;
};

// The service client of --base signed in as --user, with its cache folder.
struct SignedInClient {
  explicit SignedInClient(const std::string& base) : hooks(withSlash(text::fromUtf8(base))) {
    client.setHooks(&hooks);
  }
  ~SignedInClient() { client.destroy(); }
  HRESULT signIn(const std::u16string& user, const std::u16string& password) {
    HRESULT hr = client.createCacheDirectory();
    if (SUCCEEDED(hr)) hr = client.setCredentials(user, password);
    if (SUCCEEDED(hr)) hr = client.buildMention();
    return hr;
  }
  static std::u16string withSlash(std::u16string address) {
    if (address.empty() || address.back() != u'/') address += u'/';
    return address;
  }

  InspectHooks hooks;
  ServiceClient client;
};

// Why the store's last refresh failed, as the program tells the user; a failed merge still answers
// S_OK (the entries shown before stay), so the result alone does not say it.
const char* failureName(TimelineStore::Failure failure) {
  switch (failure) {
    case TimelineStore::Failure::Unreachable:
      return "unreachable";
    case TimelineStore::Failure::Untrusted:
      return "untrustedCertificate";
    case TimelineStore::Failure::Refused:
      return "refused";
    case TimelineStore::Failure::ServerError:
      return "serverError";
    case TimelineStore::Failure::Unreadable:
      return "unreadable";
    case TimelineStore::Failure::ThreadBroken:
      return "threadBroken";
    case TimelineStore::Failure::NotAnswered:
      return "notAnswered";
    default:
      return "none";
  }
}

}  // namespace

int inspectFetch(const Arguments& args) {
  Options options(args, {"force"});
  if (!options.ok()) return usageError(options.error());
  const auto base = options.value("base");
  const auto kind = timelineKindNamed(options.value("kind").value_or(""));
  std::optional<std::u16string> user, password;
  std::string error;
  if (!base || !kind || !options.value("user")) {
    return usageError(
        "usage: fetch --base URL --user NAME --password-env VAR --kind KIND "
        "[--screen-name NAME] [--key KEY] [--times N] [--force]");
  }
  if (!readCredentials(options, user, password, error)) return usageError(error);
  const int times = std::max(1, std::atoi(options.value("times").value_or("1").c_str()));

  SignedInClient service(*base);
  ServiceClient& client = service.client;
  HRESULT hr = service.signIn(*user, *password);
  TimelineStore store(*kind, &client);
  if (SUCCEEDED(hr)) {
    if (auto name = options.value("screen-name"))
      hr = store.setScreenName(text::fromUtf8(*name).c_str());
    // The tag, group or words of a Tag, Group or Search timeline.
    if (auto key = options.value("key"); key && SUCCEEDED(hr))
      hr = store.setKey(text::fromUtf8(*key));
  }
  for (int i = 0; i < times; ++i) {
    const HRESULT result = FAILED(hr) ? hr : store.fetch(options.flag("force"));
    JsonWriter json;
    json.beginObject()
        .result("result", result)
        .string("failure", failureName(store.refreshFailure()))
        .number("parsedCount", store.parsedCount())
        .optionalString("sinceId", store.sinceId())
        .number("count", static_cast<std::int64_t>(store.count()))
        .endObject();
    printJson(json.text());
  }
  return 0;
}

namespace {

const char* threadSourceName(TimelineStore::ThreadSource source) {
  switch (source) {
    case TimelineStore::ThreadSource::Conversation:
      return "conversation";
    case TimelineStore::ThreadSource::Replies:
      return "replies";
    default:
      return "none";
  }
}

// The status as the program reads it from statuses/show; null when it cannot be had.
std::shared_ptr<StatusItem> shownStatus(ServiceClient& client, const std::u16string& id) {
  const std::u16string path = client.cacheDirectory() + u"InspectStatus.xml";
  TimelineStore one(TimelineKind::Tweets);
  if (FAILED(client.requestStatus(id, path)) || FAILED(one.parseFile(path))) return nullptr;
  return one.entryAt(0);
}

}  // namespace

int inspectConversation(const Arguments& args) {
  Options options(args, {});
  if (!options.ok()) return usageError(options.error());
  const auto base = options.value("base");
  std::optional<std::u16string> user, password;
  std::string error;
  if (!base || !options.value("user") || options.plain().size() != 1) {
    return usageError("usage: conversation --base URL --user NAME --password-env VAR ID");
  }
  if (!readCredentials(options, user, password, error)) return usageError(error);

  SignedInClient service(*base);
  HRESULT hr = service.signIn(*user, *password);
  const auto status =
      SUCCEEDED(hr) ? shownStatus(service.client, text::fromUtf8(options.plain()[0])) : nullptr;
  TimelineStore thread(TimelineKind::Conversation, &service.client);
  if (SUCCEEDED(hr)) hr = status ? thread.setThreadOf(status) : E_FAIL;
  if (SUCCEEDED(hr)) hr = thread.fetch(true);
  JsonWriter json;
  json.beginObject()
      .result("result", hr)
      .string("foundBy", threadSourceName(thread.threadSource()))
      .boolean("broken", thread.refreshFailure() == TimelineStore::Failure::ThreadBroken)
      .beginArray("ids");
  for (std::size_t i = 0; i < thread.count(); ++i) json.string({}, thread.entryAt(i)->id());
  json.endArray().endObject();
  return printJson(json.text());
}
