// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that run the library's side: settings of outside addresses, URL encoding, single
// library entries by ordinal, the write requests, the photo upload and link shortening.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Exe/binding/UtilsBinding.h"
#include "Platform/base/Text.h"
#include "Platform/shell/ModuleLoader.h"
#include "Shared/UtilsEntries.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/service/UrlEncode.h"
#include "Utils/api/LinkShortener.h"
#include "Utils/api/WriteRequests.h"
#include "Utils/media/PhotoUpload.h"
#include "tools/inspect/Commands.h"
#include "tools/inspect/JsonWriter.h"
#include "tools/inspect/Options.h"

namespace {

// These commands act through the library and mostly report through `printResult`, which prints the
// HRESULT and, where there is one, a text; a failed HRESULT still exits with 0. The requests that
// need an account follow one order: check the arguments, set the credentials on the transport,
// send, shut the transport down, print. `inspectUpload` gives its credentials to the upload job
// instead. `inspectEntry` picks a library function by its ordinal and passes the remaining
// arguments by position.
int printResult(HRESULT hr, const std::optional<std::u16string>& text = std::nullopt) {
  JsonWriter json;
  json.beginObject().result("result", hr);
  if (text) json.string("text", *text);
  json.endObject();
  return printJson(json.text());
}

// An argument of `entry`: "env:NAME" stands for the value of that variable, so that passwords
// stay off the command line.
std::u16string entryArgument(const std::string& arg) {
  // `rfind` with position 0 can match only at the start, so this is a prefix test. "env:PW" skips
  // four characters and reads PW; an unset variable gives empty text, not a missing argument.
  if (arg.rfind("env:", 0) == 0) {
    const char* value = std::getenv(arg.c_str() + 4);
    return text::fromUtf8(value ? value : "");
  }
  return text::fromUtf8(arg);
}

// Reduces a number to 0 or 1: "5" and "-1" give 1, while "0" and text such as "yes" give 0.
std::int32_t flagArgument(const std::string& arg) { return std::atoi(arg.c_str()) != 0 ? 1 : 0; }

// A transport with the account of --user and the password from --password-env.
bool signedInTransport(const Options& options, HttpTransport& transport, HRESULT& hr) {
  // The return value and `hr` say different things. False means an option or the variable is
  // missing, which callers answer with the usage text, and leaves `hr` alone; true means the
  // credentials were tried, with the outcome in `hr`.
  const auto user = options.value("user");
  const auto password = secretFromEnvironment(options.value("password-env"));
  if (!user || !password) return false;
  hr = transport.setCredentials(text::fromUtf8(*user), text::fromUtf8(*password));
  return true;
}

// Calls the entry through its ordinal in the loaded library instead of through `UtilsBinding`.
// `module` stays in scope until after the call, because `entry` points to code in that library.
int geocode(const std::vector<std::u16string>& texts) {
  auto module = shell::loadModuleBesideProgram("libutils.so");
  auto entry = reinterpret_cast<GeocodeLocationFn>(
      shell::moduleEntry(module, QUORBIT_UTILS_LOOKUP, kOrdinalGeocodeLocation));
  if (!entry) return printResult(E_FAIL);
  // Zero-filled, so the text is empty if the entry writes nothing. The capacity passed is 260
  // characters, not the 520 bytes of the array.
  char16_t buffer[260] = {};
  const HRESULT hr = entry(texts.empty() ? nullptr : texts[0].c_str(), buffer, 260);
  return printResult(hr, std::u16string(buffer));
}

}  // namespace

int inspectSetting(const Arguments& args) {
  if (args.size() != 2) return usageError("usage: setting NAME VALUE");
  return printResult(setEndpoint(text::fromUtf8(args[0]), text::fromUtf8(args[1])));
}

// Prints the encoded bytes alone, without JSON or a newline. A failure prints nothing and exits
// with 1, the only sign of it.
int inspectUrlEncode(const Arguments& args) {
  if (args.size() != 1) return usageError("usage: urlencode TEXT");
  std::string bytes;
  const std::u16string input = text::fromUtf8(args[0]);
  if (FAILED(api::UrlEncodeBytes(input, &bytes))) return 1;
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return 0;
}

int inspectEntry(const Arguments& args) {
  if (args.empty()) return usageError("usage: entry ORDINAL ARG...");
  const int ordinal = std::atoi(args[0].c_str());
  std::vector<std::u16string> texts;
  // `texts` must be complete before `at` hands out pointers into its strings. Index 0 here is
  // `args[1]`, the first argument after the ordinal.
  for (size_t i = 1; i < args.size(); ++i) texts.push_back(entryArgument(args[i]));
  // An argument left out reaches the library as a null pointer, whereas one given as "" arrives as
  // empty text.
  auto at = [&](size_t i) { return i < texts.size() ? texts[i].c_str() : nullptr; };
  // Uses the same positions as `at` but reads the raw argument, so "env:" is not resolved for
  // flags. In "entry N a b c 1", `flag(3)` reads `args[4]`, which gives 1; a flag left out is 0.
  auto flag = [&](size_t i) { return i + 1 < args.size() ? flagArgument(args[i + 1]) : 0; };
  switch (ordinal) {
    case kOrdinalOpenLink:
      return printResult(UtilsBinding::OpenLink(at(0), flag(1)));
    case kOrdinalPurgeCache:
      return printResult(UtilsBinding::PurgeCache(at(0), flag(1)));
    case kOrdinalGeocodeLocation:
      return geocode(texts);
    case kOrdinalPostNowPlaying:
      return printResult(UtilsBinding::PostNowPlaying(at(0), at(1)));
    case kOrdinalPlayAlert:
      return printResult(UtilsBinding::PlayAlert());
    case kOrdinalSetFriendship:
      return printResult(UtilsBinding::SetFriendship(at(0), at(1), at(2), flag(3)));
    case kOrdinalSetFavorite:
      return printResult(UtilsBinding::SetFavorite(at(0), at(1), at(2), flag(3)));
    case kOrdinalDestroyStatus:
      return printResult(UtilsBinding::DestroyStatus(at(0), at(1), at(2)));
    case kOrdinalDestroyDirectMessage:
      return printResult(UtilsBinding::DestroyDirectMessage(at(0), at(1), at(2)));
    default:
      return usageError("entry takes ordinal 6, 7, 8, 11, 12 or 200 to 203");
  }
}

int inspectPost(const Arguments& args) {
  Options options(args, {});
  HttpTransport transport;
  HRESULT hr = S_OK;
  // `signedInTransport` comes last so that credentials are set only once the options and the count
  // of plain arguments are right.
  if (!options.ok() || options.plain().size() != 1 || !signedInTransport(options, transport, hr)) {
    return usageError(
        "usage: post --user U --password-env VAR TEXT [--reply ID] [--lat X --long Y]");
  }
  const auto reply = options.value("reply");
  const auto lat = options.value("lat");
  const auto lon = options.value("long");
  // If setting the credentials failed, nothing is sent and that error is what gets printed.
  if (SUCCEEDED(hr)) {
    const std::u16string status = text::fromUtf8(options.plain()[0]);
    // A named string, so that it lives through the call below. Without --reply the request gets no
    // id at all rather than an empty one.
    const std::u16string replyId = reply ? text::fromUtf8(*reply) : std::u16string();
    hr = api::PostStatus(transport, status, reply ? api::OptionalText(replyId) : std::nullopt,
                         lat && lon, lat ? std::atof(lat->c_str()) : 0.0,
                         lon ? std::atof(lon->c_str()) : 0.0);
  }
  transport.shutdown();
  return printResult(hr);
}

// RECIPIENT and TEXT must be exactly two arguments, so a message with spaces has to be quoted in
// the shell.
int inspectDirectMessage(const Arguments& args) {
  Options options(args, {});
  HttpTransport transport;
  HRESULT hr = S_OK;
  if (!options.ok() || options.plain().size() != 2 || !signedInTransport(options, transport, hr)) {
    return usageError("usage: dm --user U --password-env VAR RECIPIENT TEXT");
  }
  if (SUCCEEDED(hr)) {
    hr = api::SendDirectMessage(transport, text::fromUtf8(options.plain()[0]),
                                text::fromUtf8(options.plain()[1]));
  }
  transport.shutdown();
  return printResult(hr);
}

// The ID is passed on as text and never turned into a number, so long ids keep all their digits.
int inspectRetweet(const Arguments& args) {
  Options options(args, {});
  HttpTransport transport;
  HRESULT hr = S_OK;
  if (!options.ok() || options.plain().size() != 1 || !signedInTransport(options, transport, hr)) {
    return usageError("usage: retweet --user U --password-env VAR ID");
  }
  if (SUCCEEDED(hr)) hr = api::RetweetRequest(transport, text::fromUtf8(options.plain()[0]));
  transport.shutdown();
  return printResult(hr);
}

int inspectUpload(const Arguments& args) {
  Options options(args, {});
  const auto user = options.value("user");
  const auto password = secretFromEnvironment(options.value("password-env"));
  if (!options.ok() || options.plain().size() != 1 || !user || !password) {
    return usageError("usage: upload --user U --password-env VAR FILE");
  }
  // Declared outside the block because `job` takes it at construction; the block destroys `job`
  // before the text is read.
  char16_t result[260] = {};
  HRESULT hr;
  {
    media::PhotoUpload job(result);
    const std::u16string name = text::fromUtf8(*user), secret = text::fromUtf8(*password);
    hr = job.setCredentials(name.c_str(), secret.c_str());
    if (SUCCEEDED(hr)) hr = job.uploadFile(text::fromUtf8(options.plain()[0]));
  }
  return printResult(hr, std::u16string(result));
}

// Needs no account, so the transport is used without credentials. The zero-filled buffer prints as
// empty text if no link is written.
int inspectShorten(const Arguments& args) {
  if (args.size() != 1) return usageError("usage: shorten LINK");
  HttpTransport transport;
  char16_t shortLink[260] = {};
  const HRESULT hr = api::ShortenLink(transport, text::fromUtf8(args[0]), shortLink, 260);
  transport.shutdown();
  return printResult(hr, std::u16string(shortLink));
}
