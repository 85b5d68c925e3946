// SPDX-License-Identifier: GPL-3.0-or-later
// The commands about what the program keeps for writing: config (the text limit a service's site
// configuration gives, as the program reads it at sign-in) and outbox (the posts waiting in a
// configuration folder).
#include <optional>
#include <string>

#include "Exe/net/ServiceClient.h"
#include "Exe/net/ServiceClientHooks.h"
#include "Platform/base/Text.h"
#include "Shared/outbox/OutboxStore.h"
#include "Shared/settings/TextLimit.h"
#include "tools/inspect/Commands.h"
#include "tools/inspect/JsonWriter.h"
#include "tools/inspect/Options.h"

namespace {

class BaseHooks : public ServiceClientHooks {
 public:
  explicit BaseHooks(std::u16string base) : base_(std::move(base)) {
    if (base_.empty() || base_.back() != u'/') base_ += u'/';
  }
  std::u16string apiBase() const override { return base_; }

 private:
  std::u16string base_;
};

}  // namespace

int inspectConfig(const Arguments& args) {
  Options options(args, {});
  if (!options.ok()) return usageError(options.error());
  if (options.plain().size() != 1) {
    return usageError("usage: config BASE --user NAME --password-env VAR");
  }
  const auto name = options.value("user");
  const auto secret = secretFromEnvironment(options.value("password-env"));
  if (!name || !secret) return usageError("--user needs --password-env naming a set environment variable");
  BaseHooks hooks(text::fromUtf8(options.plain()[0]));
  ServiceClient client;
  client.setHooks(&hooks);
  HRESULT hr = client.setCredentials(text::fromUtf8(*name), text::fromUtf8(*secret));
  std::optional<std::int32_t> limit;
  if (SUCCEEDED(hr)) hr = client.requestSiteTextLimit(limit);
  // What the counter then counts down from: the server's number, or the classic one without it.
  const std::int32_t counter = SUCCEEDED(hr) && limit ? *limit : kDefaultTextLimit;
  JsonWriter json;
  json.beginObject().result("result", hr);
  if (limit) {
    json.number("textLimit", *limit);
  } else {
    json.null("textLimit");
  }
  json.number("counterLimit", counter).boolean("counterShown", counter != kNoTextLimit).endObject();
  client.setHooks(nullptr);
  client.destroy();
  return printJson(json.text());
}

int inspectOutbox(const Arguments& args) {
  Options options(args, {});
  if (!options.ok()) return usageError(options.error());
  if (options.plain().size() != 1) return usageError("usage: outbox CONFIG_FOLDER [--account NAME]");
  const outbox::OutboxStore store(options.plain()[0]);
  const auto account = options.value("account");
  JsonWriter json;
  json.beginObject().beginArray("posts");
  for (const outbox::QueuedPost& post :
       store.List(account ? text::fromUtf8(*account) : std::u16string())) {
    json.beginObject()
        .string("name", post.name)
        .string("account", post.account)
        .string("service", post.service)
        .string("kind", post.kind == outbox::PostKind::Message ? "message" : "status")
        .string("text", post.text)
        .string("replyId", post.replyId)
        .string("recipient", post.recipient)
        .boolean("withPosition", post.withPosition)
        .string("sinceId", post.sinceId)
        .number("queuedAt", post.queuedAt)
        .string("refusal", post.refusal)
        .endObject();
  }
  json.endArray().endObject();
  return printJson(json.text());
}
