// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/DemoData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "Service/PasswordHash.h"
#include "Service/Pictures.h"
#include "Service/Utf8.h"

namespace quorbit::service {
namespace {

// Salt and SHA-256 of the documented demo password (see Service/README.md).
constexpr const char* kDefaultSalt = "828a595abc86b5746aae3bbb47017571";
constexpr const char* kDefaultHash =
    "701d6ebb8366a06cb7feaaf9390782c19fca4b2c5f97f24dd0a9f2ee38a69f90";

struct Person {
  int64_t id;
  const char* screenName;
  const char* name;
  const char* location;
  const char* description;
  const char* url;
};

// The order must match PersonIndex, which is used as the index here. The ids lie below the
// readers' range, so the two groups cannot collide.
constexpr Person kPeople[] = {
    {9160152, "demo", "Demo User", "Berlin, Germany",
     "The signed-in demo account of Quorbit. Reads a lot, posts a little.",
     "http://example.org/demo"},
    {15411837, "alice", "Alice Moreau", "iPhone: 52.520008,13.404954",
     "Coffee, maps & trains. Usually somewhere near Alexanderplatz.", "http://example.org/alice"},
    {10290862, "bob", "Bob Lindqvist", "San Francisco, CA",
     "Builds small radios and smaller programs. <3 solder.", ""},
    {2172, "carol", "Carol Okafor", "London", "Photographer. Mostly skies, sometimes people.",
     "http://example.org/carol"},
    {8016272, "dave", "Dave Ito", "Tokyo, Japan", "Night trains, ramen & timetables.", ""},
    {930061, "erin", "Erin Walsh", "Dublin, Ireland",
     "Writes about the weather, sometimes correctly.", "http://example.org/erin"},
    {2502591, "zoe", "Zo\xC3\xAB Kowalski", "Krak\xC3\xB3w, Poland",
     "Caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x93 \xE2\x98\x83 tea drinker", ""},
};

// Alice to Zoe must stay contiguous and Demo outside them: loops and the author choice treat that
// span as "everyone but the demo user".
enum PersonIndex { Demo, Alice, Bob, Carol, Dave, Erin, Zoe };

// Picked by the reader's number modulo the table size, so reader 1 gets "Oslo", reader 2 an empty
// location and reader 6 wraps round to "Lisbon".
constexpr const char* kReaderPlaces[] = {"Lisbon", "Oslo", "", "Toronto, ON", "Nairobi", ""};

const char* const kTexts[] = {
    "Morning! The tram was on time for once.",
    "Reading about old radio protocols, they were so careful with every byte.",
    "Maths & markup: 1 < 2 and 3 > 2 & <b>not bold</b>",
    "Lunch: noodles again. No regrets.",
    "Does anyone still keep a paper notebook? Asking for me.",
    "The rain stopped just long enough to walk home.",
    "New post on the blog about small screens and big lists",
    "Coffee number three. The code is starting to make sense.",
    "Trains are the best place to think. Change my mind.",
    "Fixed a bug that was older than my cat.",
    "Weekend plan: nothing. Absolutely nothing.",
    "Sunset from the bridge tonight was unreal",
    "If a list has 100 entries, is it still a list or a problem?",
    "Tip: \"quote\" your strings & escape your <tags>.",
    "Back from the market with far too many tomatoes.",
    "Watching the clouds move over the city, very slow television.",
    "Just learned that timetables are a kind of poetry.",
    "Tea > coffee after 4pm. That is the rule.",
    "Testing the new phone client, so far so good.",
    "Quiet day. Good day.",
};

const char* const kMentions[] = {
    "@demo are you coming to lunch today?",
    "@demo have you seen the new timetable yet?",
    "Thanks @demo for the tip about the night train!",
    "@demo <3 the photos you sent",
    "@demo see you at the station at 8?",
};

struct Seeder {
  Store& store;
  std::string base;
  int64_t now;
  std::vector<int64_t> statusIds;
  std::vector<int64_t> authorOf;
  std::vector<bool> retweets;
  std::vector<std::string> photoIds;
  int statusCount = kDefaultStatusCount;
  int readerCount = kDefaultReaderCount;
  int64_t nextStatusId = 29000000000000000;
  static constexpr int64_t kFirstThreadId = 28999999999999000;
  static constexpr int64_t kFirstTaggedId = 28999999999998000;
  int64_t readerBase = 40000000;

  int64_t person(int index) const { return kPeople[index].id; }
  int64_t reader(int index) const { return readerBase + index; }

  // Ages thin out into the past: several entries in the last hour, the oldest three days old.
  int64_t createdAt(int index) const {
    // Scales the distance from the newest status to 0..149 whatever the count, so the time span
    // stays the same. The newest entry has step 0 and is 45 seconds old; with 150 statuses the one
    // before has step 1 and is 135 seconds old. Index 0 has step 149, about 270,000 seconds or a
    // little over three days.
    double steps = (statusCount - 1 - index) * 149.0 / std::max(1, statusCount - 1);
    return now - 45 - static_cast<int64_t>(90.0 * std::pow(steps, 1.6));
  }

  bool addUsers(const std::string& salt, const std::string& hash) {
    for (const Person& p : kPeople) {
      User u;
      u.id = p.id;
      u.screenName = p.screenName;
      u.name = p.name;
      u.location = p.location;
      u.description = p.description;
      u.url = p.url;
      u.createdAt = now - 86400 * (400 + p.id % 900);
      if (store.addUser(u, salt, hash) == 0) return false;
    }
    for (int i = 1; i <= readerCount; ++i) {
      char name[24], display[32];  // room for any int, so that nothing is ever cut
      std::snprintf(name, sizeof name, "reader%02d", i);
      std::snprintf(display, sizeof display, "Reader %d", i);
      User u;
      u.id = reader(i);
      u.screenName = name;
      u.name = display;
      u.location = kReaderPlaces[i % std::size(kReaderPlaces)];
      u.description = i % 3 == 0 ? "Here for the timetables." : "";
      // The product is computed in int; even at 1000 readers it is 952,992,000 and fits. A much
      // higher reader limit would need 64-bit arithmetic.
      u.createdAt = now - 86400 * (30 + i * 11);
      if (store.addUser(u, salt, hash) == 0) return false;
    }
    return true;
  }

  void addFollows() {
    // The demo user's friends: the six others and six readers (two pages of ten).
    for (int i = Alice; i <= Zoe; ++i) store.addFollow(person(Demo), person(i));
    for (int i = 1; i <= 6; ++i) store.addFollow(person(Demo), reader(i));
    // The demo user's followers: the six others and nineteen readers (three pages).
    for (int i = Alice; i <= Zoe; ++i) store.addFollow(person(i), person(Demo));
    for (int i = 1; i <= 19; ++i) store.addFollow(reader(i), person(Demo));
    store.addFollow(person(Alice), person(Bob));
    store.addFollow(person(Alice), person(Carol));
    store.addFollow(person(Bob), person(Alice));
    store.addFollow(person(Carol), person(Dave));
    store.addFollow(person(Erin), person(Zoe));
    for (int i = 10; i <= 25; ++i) store.addFollow(reader(i), person(Alice));
    // Does nothing at the default size. Together with the 6 people and 19 readers above, the demo
    // user's follower count equals readerCount: 120 readers give 6 + 19 + 95 = 120.
    for (int i = kDefaultReaderCount + 1; i <= readerCount; ++i) {
      store.addFollow(reader(i), person(Demo));
    }
  }

  void addPhotos() {
    for (int i = 0; i < 8; ++i) {
      Photo p;
      p.id = store.nextPhotoId();
      p.contentType = "image/png";
      // Full picture and thumbnail use the same seed number, so the two calls differ only in size.
      p.full = Pictures::photo(static_cast<uint32_t>(i * 7919 + 17), 640, 480);
      p.thumb = Pictures::photo(static_cast<uint32_t>(i * 7919 + 17), 150, 150);
      store.addPhoto(p, person(Carol), now - 86400 + i * 3600);
      photoIds.push_back(p.id);
    }
  }

  // The tests run from the top and the first hit wins: index 24 fits both of the first two and
  // goes to the demo user. The second test picks the indexes whose text is a mention and walks
  // through the six others, so 4 gives Alice and 14 gives Bob. Index 11 gives reader 6, one of the
  // readers the demo user follows.
  int64_t authorFor(int index) const {
    static const int rotation[] = {Alice, Bob, Carol, Dave, Erin, Zoe, Alice, Carol, Bob, Dave};
    if (index % 19 == 5) return person(Demo);
    if (index % 10 == 4) return person(Alice + (index / 10) % (Zoe - Alice + 1));
    if (index % 23 == 11) return reader(1 + index % 6);
    if (index % 29 == 3) return reader(20);  // not followed by the demo user
    return person(rotation[index % std::size(rotation)]);
  }

  std::string sourceAt(int index) const {
    switch (index % 5) {
      case 0:
        return "web";
      case 1:
        // Built by the shared function, so the seeded text stays equal to what sourceFor gives for
        // this application.
        return sourceFor("quorbit", base);
      case 2:
        return "<a href=\"http://www.tweetdeck.com\" rel=\"nofollow\">TweetDeck</a>";
      case 3:
        return "<a href=\"http://twitter.com\" rel=\"nofollow\">Tweetie for Mac</a>";
      default:
        return "txt";
    }
  }

  std::string textAt(int index) const {
    if (index % 10 == 4) return kMentions[(index / 10) % std::size(kMentions)];
    if (index % 12 == 7) {
      return "New picture: " + base + "photo/" + photoIds[(index / 12) % photoIds.size()];
    }
    std::string text = kTexts[index % std::size(kTexts)];
    if (index % 7 == 2) text += " http://example.org/notes/" + std::to_string(index) + ".html";
    if (index % 13 == 9) text += " #day" + std::to_string(index / 13);
    return text;
  }

  bool isRetweet(int index) const { return index % 25 == 20; }

  // A thread of five replies, older than every other status (so below the pages a first start
  // shows), each answering the one before.
  bool addThread() {
    struct Reply {
      int author;
      const char* text;
    };
    static const Reply replies[] = {
        {Bob, "Walk along the river on Saturday?"},
        {Alice, "@bob yes! Which bridge do we start from?"},
        {Carol, "@alice @bob the old stone one, at ten"},
        {Bob, "@carol ten is early, but fine"},
        {Alice, "@bob @carol bring an umbrella"},
    };
    std::optional<int64_t> previous;
    int64_t id = kFirstThreadId;
    for (const Reply& reply : replies) {
      Status s;
      s.userId = person(reply.author);
      s.text = reply.text;
      s.source = "web";
      s.createdAt = now - 4 * 86400 + (id - kFirstThreadId) * 600;
      if (previous) {
        auto parent = store.status(*previous, 0);
        s.inReplyToStatusId = previous;
        s.inReplyToUserId = parent->userId;
        s.inReplyToScreenName = store.userById(parent->userId, 0)->screenName;
      }
      if (store.addStatusWithId(id, s) == 0) return false;
      previous = id++;
    }
    return true;
  }

  // Two groups with members, and statuses older than the thread that carry a tag or address a
  // group: what the public, tag, group and search timelines of GNU social show.
  bool addGroups() {
    struct Seeded {
      int64_t id;
      const char* nickname;
      const char* fullname;
      const char* description;
      std::initializer_list<int> members;
    };
    const Seeded groups[] = {
        {1, "walkers", "Walkers", "We walk.", {Alice, Bob, Carol}},
        {2, "radio", "Radio builders", "Small radios, smaller programs.", {Bob, Dave, Demo}},
    };
    for (const Seeded& g : groups) {
      Group group{g.id, g.nickname, g.fullname, g.description, now - 6 * 86400};
      if (store.addGroup(group) == 0) return false;
      for (int member : g.members) {
        if (store.setMembership(person(member), g.id, true) != WriteResult::Done) return false;
      }
    }
    return true;
  }

  bool addTaggedStatuses() {
    struct Post {
      int author;
      const char* text;
    };
    static const Post posts[] = {
        {Bob, "Where shall we meet? #quorbitmeet"},
        {Alice, "!walkers the river path is dry again"},
        {Carol, "Station clock at eight #quorbitmeet !walkers"},
        {Dave, "!radio the new antenna works on the roof"},
        {Erin, "Rain again, no walk for me #weather"},
        {Bob, "!radio soldering at my place on Friday #quorbitmeet"},
    };
    int64_t id = kFirstTaggedId;
    for (const Post& post : posts) {
      Status s;
      s.userId = person(post.author);
      s.text = post.text;
      s.source = "web";
      s.createdAt = now - 5 * 86400 + (id - kFirstTaggedId) * 900;
      if (store.addStatusWithId(id++, s) == 0) return false;
    }
    return true;
  }

  bool addStatuses() {
    for (int i = 0; i < statusCount; ++i) {
      Status s;
      s.userId = authorFor(i);
      s.createdAt = createdAt(i);
      s.source = sourceAt(i);
      // The search starts nine statuses back and walks towards older ones, past the retweeter's
      // own statuses and past retweets, so that "RT" prefixes do not pile up. Status 20 is by
      // Alice and lands on 11 by reader 6, giving "RT @reader06: Sunset from the bridge tonight
      // was unreal". The prefix makes the text longer, hence the shortening.
      if (isRetweet(i) && i > 10) {
        // A native retweet of an earlier status by someone else.
        size_t target = static_cast<size_t>(i - 9);
        while (target > 0 && (authorOf[target] == s.userId || retweets[target])) --target;
        auto original = store.status(statusIds[target], 0);
        auto author = store.userById(authorOf[target], 0);
        s.retweetOf = statusIds[target];
        s.text =
            utf8::shortenTo("RT @" + author->screenName + ": " + original->text, kMaxTextLength);
        s.source = "web";
      } else {
        s.text = textAt(i);
        // A reply answers the status directly before it: status 8 answers 7, which is Carol's, so
        // its text begins with "@carol". The id fields and the name in the text must refer to the
        // same author.
        if (i % 17 == 8 && i > 0) {
          size_t target = static_cast<size_t>(i - 1);
          auto author = store.userById(authorOf[target], 0);
          s.inReplyToStatusId = statusIds[target];
          s.inReplyToUserId = authorOf[target];
          s.inReplyToScreenName = author->screenName;
          s.text = "@" + author->screenName + " " + s.text;
        }
      }
      if (i % 11 == 6) {
        // Spreads the positions over a small grid around one point in Berlin; status 6 gets
        // 52.530008, 13.404954.
        s.latitude = 52.520008 + (i % 5) * 0.01;
        s.longitude = 13.404954 - (i % 3) * 0.01;
      }
      // The step is positive for every index, so ids rise with the creation times. The added
      // remainder makes the gaps uneven.
      nextStatusId += 1048576 + (i * 7919) % 65536;
      if (store.addStatusWithId(nextStatusId, s) == 0) return false;
      statusIds.push_back(nextStatusId);
      authorOf.push_back(s.userId);
      retweets.push_back(s.retweetOf.has_value());
    }
    return true;
  }

  void addFavorites() {
    for (int i = 3; i < statusCount; i += 18) store.addFavorite(person(Demo), statusIds[i]);
    // Index 2 is outside the series 3, 21, 39 above, so it is not added twice. Moving the third
    // entry of kTexts would break this choice.
    store.addFavorite(person(Demo), statusIds[2]);  // the one with "<" and ">"
    for (int i = 1; i < statusCount; i += 30) store.addFavorite(person(Alice), statusIds[i]);
  }

  void addMessages() {
    struct Line {
      int from;
      int to;
      const char* text;
    };
    static const Line lines[] = {
        {Alice, Demo, "Lunch at noon? Bring <the> docs & stuff"},
        {Demo, Alice, "Sure, see you at noon"},
        {Bob, Demo, "Can you check the radio schematic I sent?"},
        {Demo, Bob, "Looks fine to me, but the 5 V line is > 4.8 V only on a good day"},
        {Carol, Demo, "Which picture do you like best,\nthe bridge or the clouds?"},
        {Demo, Carol, "The clouds, every time."},
        {Zoe, Demo, "Dzi\xC4\x99kuj\xC4\x99 for the tea recommendation \xE2\x98\x95"},
        {Dave, Demo, "Night train tickets are booked."},
        {Demo, Dave, "Great, I will bring snacks"},
        {Erin, Demo, "Rain tomorrow. Probably."},
        {Demo, Erin, "So sunshine then :)"},
    };
    int64_t id = 3100000000;
    int count = static_cast<int>(std::size(lines));
    for (int i = 0; i < count; ++i) {
      // Ids and times rise together: the first message has id 3100000137 and is 26,460 seconds
      // old, the last of the eleven is 2,460 seconds old.
      id += 137 + i * 11;
      DirectMessage m{id, person(lines[i].from), person(lines[i].to), lines[i].text,
                      now - 60 - static_cast<int64_t>(count - i) * 2400};
      store.addDirectMessageWithId(m);
    }
  }
};

}  // namespace

std::string sourceFor(const std::string& application, const std::string& base) {
  if (application == "quorbit") {
    return "<a href=\"" + base + "\" rel=\"nofollow\">Quorbit</a>";
  }
  return application.empty() ? "web" : "API";
}

bool seedDemoData(Store& store, const std::string& base, const std::string& password, int64_t now,
                  int statusCount, int readerCount) {
  std::string salt = PasswordHash::fromHex(kDefaultSalt);
  std::string hash = PasswordHash::fromHex(kDefaultHash);
  if (!password.empty()) {
    salt = PasswordHash::newSalt();
    hash = PasswordHash::hash(password, salt);
  }
  Seeder seeder{store, base, now, {}, {}, {}, {}};
  seeder.statusCount = std::clamp(statusCount, 20, kMaxStatusCount);
  seeder.readerCount = std::clamp(readerCount, kDefaultReaderCount, kMaxReaderCount);
  if (!store.beginBulk()) return false;
  bool ok = seeder.addUsers(salt, hash);
  if (ok) {
    seeder.addFollows();
    seeder.addPhotos();
    ok = seeder.addGroups() && seeder.addTaggedStatuses() && seeder.addThread() &&
         seeder.addStatuses();
  }
  if (ok) {
    seeder.addFavorites();
    seeder.addMessages();
  }
  return store.endBulk(ok) && ok;
}

}  // namespace quorbit::service
