// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the three answer handlers: the timeline store (of the kind the first
// byte picks, replacing or merging), the single-user handler and the user list, each through the
// reader whole and in pieces. Any crash, leak, undefined behaviour or broken store is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Exe/timeline/TimelineStore.h"
#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserProfile.h"
#include "Platform/xml/SaxReader.h"

namespace {

class Mention : public MentionSource {
 public:
  std::optional<std::u16string> mention() const override { return u"@alice"; }
};

void check(bool condition) {
  if (!condition) std::abort();
}

HRESULT feedInPieces(XmlContentHandler& handler, const std::uint8_t* data, std::size_t size,
                     std::size_t piece) {
  auto reader = sax::SaxReader::create();
  reader->setContentHandler(&handler);
  HRESULT hr = reader->beginParse();
  for (std::size_t at = 0; SUCCEEDED(hr) && at < size; at += piece) {
    hr = reader->parsePiece(data + at, std::min(piece, size - at));
  }
  HRESULT finished = reader->finishParse();
  return FAILED(hr) ? hr : finished;
}

void checkStore(const TimelineStore& store, HRESULT hr) {
  for (std::size_t i = 0; i < store.count(); ++i) check(store.entryAt(i) != nullptr);
  if (SUCCEEDED(hr) && store.count() > 0) {
    check(store.sinceId() == store.entryAt(0)->id());
  }
  if (FAILED(hr)) check(!store.sinceId().has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t selector = data[0];
  const std::size_t piece = 1 + data[1] % 7;
  data += 2;
  size -= 2;

  Mention mention;
  const auto kind = static_cast<TimelineKind>(selector % 7);
  TimelineStore store(kind, &mention);
  HRESULT first = store.parseBuffer(data, size);
  checkStore(store, first);
  if (SUCCEEDED(first)) check(store.parsedCount() == static_cast<std::int32_t>(store.count()));

  // The same bytes merged into what the first parse left, fed in pieces.
  store.setMergeMode(selector & 0x80);
  const std::size_t held = store.count();
  HRESULT second = feedInPieces(store, data, size, piece);
  checkStore(store, second);
  if (store.mergeMode()) check(store.count() >= held);

  UserProfile profile;
  profile.parseBuffer(data, size);
  UserProfile pieces;
  feedInPieces(pieces, data, size, piece);
  check(profile.screenName() == pieces.screenName());
  check(profile.createdAt().status == pieces.createdAt().status);

  UserList list;
  HRESULT listed = list.parseBuffer(data, size);
  UserList listPieces;
  HRESULT listedPieces = feedInPieces(listPieces, data, size, piece);
  check(listed == listedPieces);
  check(list.count() == listPieces.count());
  return 0;
}
