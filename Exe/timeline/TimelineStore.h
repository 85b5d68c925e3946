// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries of one timeline, newest first as the service delivers them, and the parse of the
// service's answer into them (the store is the timeline handler of its answers).
//
// The entries are shared with the list that shows them: a replacing parse drops the store's
// references, while rows still drawn keep theirs. The store is parsed into by one worker at a time;
// the read access below is for the list and the views once a parse has finished.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "Exe/timeline/DateTime.h"
#include "Exe/timeline/MentionSource.h"
#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/TimelineKind.h"
#include "Exe/timeline/TimelineSource.h"
#include "Exe/timeline/XmlContentHandler.h"

class TimelineStore : public XmlContentHandler {
 public:
  // mentions (borrowed, nullable) tells which entries mention the signed-in user.
  explicit TimelineStore(TimelineKind kind, const MentionSource* mentions = nullptr);
  // A store that fetches its answers from source (borrowed, must outlive the store), which also
  // tells which entries mention the signed-in user.
  TimelineStore(TimelineKind kind, TimelineSource* source);
  ~TimelineStore() override;

  TimelineKind kind() const { return kind_; }
  std::size_t count() const { return items_.size(); }
  // Null when index is out of range.
  std::shared_ptr<StatusItem> entryAt(std::size_t index) const;
  // Entries completed in the last document: the new-entry count of a refresh.
  std::int32_t parsedCount() const { return parsedCount_; }
  // The id of the newest entry after the last complete document; none when there is none.
  std::optional<std::u16string> sinceId() const { return sinceId_; }
  std::optional<std::u16string> screenName() const { return screenName_; }
  // The time (UTC) of the last successful fetch and parse; invalid when never filled or emptied.
  DateTime lastFetch() const { return lastFetch_; }
  void setLastFetch(DateTime value) { lastFetch_ = value; }
  // True: the next document is merged in front of the held entries; false: it replaces them.
  bool mergeMode() const { return mergeMode_; }
  void setMergeMode(bool merge) { mergeMode_ = merge; }

  // Only for a user's timeline (any other kind: E_FAIL); null: E_INVALIDARG.
  HRESULT setScreenName(const char16_t* name);
  // Only for a tag, group or search (any other kind: E_FAIL): the key as typed, which the store
  // keeps in the form it asks with (Exe/timeline/TimelineKey.h); a key that form refuses:
  // E_INVALIDARG. Not while a fetch runs.
  HRESULT setKey(std::u16string_view typed);
  std::optional<std::u16string> key() const { return key_; }
  // Only for a conversation (any other kind: E_FAIL): the status whose thread the store holds,
  // shared with the list it was opened from. A status without a decimal id: E_INVALIDARG.
  HRESULT setThreadOf(std::shared_ptr<StatusItem> status);
  // How the last conversation fetch found its thread.
  enum class ThreadSource { None, Conversation, Replies };
  ThreadSource threadSource() const { return threadSource_; }
  // The most statuses a thread followed upward is fetched for.
  static constexpr int kMaxThreadHops = 50;

  // Refreshes the store from its source, on a worker thread: nothing within 120 seconds of the last
  // fetch unless forced; otherwise a merging request for the entries newer than the newest held,
  // or, for a store that was never filled, holds more than 100 entries, or keeps Favorites or a
  // user's timeline, a replacing request. A failed request with entries held is S_OK (they stay);
  // without a source or for a store that cannot name its answer file, E_FAIL or E_INVALIDARG. An
  // answer that cannot be parsed fails and leaves the store as it was before the fetch.
  HRESULT fetch(bool force);
  // Whether the store pages back through older entries (fetchOlder), and whether the server has
  // answered that there are none older than those held. A replacing fetch starts paging anew.
  bool takesOlderPages() const;
  bool olderExhausted() const { return olderExhausted_; }
  // Asks for the page of entries older than the oldest held (up to its id less one), appends it
  // below the held entries and adds it to the saved answer. S_FALSE when nothing older came (the
  // end is reached, or the store holds nothing to page back from); E_FAIL for a kind without
  // pages or a failed request or parse, with the held entries unchanged. parsedCount() is the
  // number of entries appended.
  HRESULT fetchOlder();
  // What went wrong with the last request or parse that fetch made; None once one succeeded
  // again. It tells the list that what it shows may be out of date, also where fetch returned S_OK.
  enum class Failure {
    None,
    Unreachable,   // no answer, or one cut short
    Untrusted,     // the server's certificate is not trusted
    Refused,       // HTTP 401
    ServerError,   // any other status than 200
    Unreadable,    // an answer that is not a timeline document
    ThreadBroken,  // a conversation whose chain of replies breaks off (a deleted status)
    TooLarge,      // an answer larger than the program takes in
    NotAnswered,   // a server without this kind of timeline (HTTP 404 or 501)
  };
  Failure refreshFailure() const { return refreshFailure_; }
  // The answer file's path, built on the first fetch; empty before.
  std::u16string cacheFilePath() const { return cacheFilePath_; }
  // Takes an entry the user deleted on the service out of the saved answer, keeping the rest of
  // it byte for byte; the entry itself stays in the store (hidden by the list). S_FALSE when no
  // answer was saved or it does not hold the entry. Not while a fetch runs.
  HRESULT forgetEntry(const StatusItem& entry);

  // destroyEntries: drop every entry and mark lastFetch invalid. Always: no sinceId, no entry being
  // read, parsedCount 0.
  void empty(bool destroyEntries);

  // The timeline handler. An entry is a "status" element (a "direct_message" for the two message
  // timelines); its own fields are its child elements and its user's fields the children of its
  // user element ("user"; for messages the "sender" of a received and the "recipient" of a sent
  // one). Anything nested deeper, such as a retweeted status or a place, is skipped.
  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startElement(std::u16string_view localName) override;
  HRESULT endElement(std::u16string_view localName) override;
  HRESULT characters(const char16_t* chars, std::size_t count) override;

 private:
  // What the handler tracks while it reads a document.
  struct ParseState {
    std::shared_ptr<StatusItem> current;         // the entry being read
    bool insideUser = false;                     // within the element that holds the entry's user
    bool skipParty = false;                      // within the other party of a direct message
    bool insideRetweet = false;                  // within the retweeted status of a retweet
    bool insideRetweetUser = false;              // within that status's user
    std::u16string pending;                      // character data of the element being read
    int depth = 0;                               // of the element being read; the root is 1
    int entryDepth = 0;                          // of the current entry's element
    std::optional<std::u16string> mention;       // the mention text, read once per document
    std::unordered_set<std::u16string> heldIds;  // of a merge: the ids already in the store
  };

  bool fetchIsDue(bool force);
  HRESULT fetchThread();
  HRESULT fetchWholeThread(const std::u16string& conversationId);
  HRESULT followReplies();
  HRESULT buildCacheFilePath();
  HRESULT parseHeld();
  HRESULT parseHeld(const std::u16string& path);
  HRESULT parseAnswerFile(const std::u16string& path);
  HRESULT buildKeyedFileName(std::u16string& name) const;

  std::u16string_view entryElement() const;
  void enterEntryChild(std::u16string_view localName);
  void enterRetweetChild(std::u16string_view localName, int depth);
  void finishEntry();
  HRESULT applyPending();
  void applyText();

  // A deque grows by blocks: a long answer never needs a second copy of the whole list.
  std::deque<std::shared_ptr<StatusItem>> items_;
  ParseState parse_;
  TimelineKind kind_;
  DateTime lastFetch_;
  std::optional<std::u16string> sinceId_;
  std::optional<std::u16string> screenName_;
  std::optional<std::u16string> key_;
  bool mergeMode_ = false;
  // The document being parsed is an older page: its entries go below the held ones.
  bool appendMode_ = false;
  bool olderExhausted_ = false;
  std::int32_t parsedCount_ = 0;
  const MentionSource* mentions_;
  TimelineSource* source_ = nullptr;
  std::u16string cacheFilePath_;
  Failure refreshFailure_ = Failure::None;
  std::shared_ptr<StatusItem> threadOf_;
  ThreadSource threadSource_ = ThreadSource::None;
};
