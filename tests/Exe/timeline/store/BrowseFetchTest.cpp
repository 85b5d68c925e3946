// SPDX-License-Identifier: GPL-3.0-or-later
// The public, tag, group and search timelines against the real local service: each store lists
// what the server answers for it when asked directly, a refresh merges only what is new, the cache
// file's name comes from the kind and an encoded key, and a server without these timelines (the
// 2010 dialect) is told apart from one that merely fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineKey.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "Platform/json/JsonElements.h"
#include "tests/Service/ServiceHarness.h"

namespace {

namespace fs = std::filesystem;
using quorbit::service::test::HttpClient;
using quorbit::service::test::HttpRequest;
using quorbit::service::test::parseXml;
using quorbit::service::test::ServiceProcess;

class ServiceAt : public ServiceClientHooks {
 public:
  explicit ServiceAt(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }
  std::int32_t timelineCount() const override { return 20; }

 private:
  std::u16string base_;
};

// The real client, with the since_id of each timeline request it made.
class RecordingClient : public ServiceClient {
 public:
  HRESULT requestTimeline(TimelineKind kind, OptionalText key, OptionalText filePath,
                          OptionalText sinceId) override {
    sinceIds.push_back(sinceId ? std::u16string(*sinceId) : u"");
    return ServiceClient::requestTimeline(kind, key, filePath, sinceId);
  }
  std::vector<std::u16string> sinceIds;
};

// Collects the ids of the entries of a JSON answer, read as the store reads it.
class IdCollector : public sax::ContentHandler {
 public:
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startElement(std::u16string_view name) override {
    inId = ++depth == 3 && name == u"id";
    return S_OK;
  }
  HRESULT endElement(std::u16string_view) override {
    --depth;
    inId = false;
    return S_OK;
  }
  HRESULT characters(const char16_t* chars, std::size_t count) override {
    if (inId) ids.emplace_back(text::toUtf8(std::u16string_view(chars, count)));
    return S_OK;
  }
  std::vector<std::string> ids;
  int depth = 0;
  bool inId = false;
};

struct Browse {
  const char* what;
  TimelineKind kind;
  std::u16string typedKey;  // as a user would type it
  std::string directPath;   // the same timeline asked of the server directly
  std::string newStatus;    // a status alice posts that the timeline then holds
};

const Browse kBrowse[] = {
    {"public", TimelineKind::Public, u"", "statuses/public_timeline.xml?count=20",
     "Hello to everyone on the site"},
    {"tag", TimelineKind::Tag, u"#QuorbitMeet", "statusnet/tags/timeline/quorbitmeet.xml?count=20",
     "Count me in #quorbitmeet"},
    {"group", TimelineKind::Group, u"!walkers", "statusnet/groups/timeline/walkers.xml?count=20",
     "!walkers Sunday then"},
    {"search", TimelineKind::Search, u" station clock ", "search.json?q=station%20clock&rpp=20",
     "The station clock stopped"},
};

class BrowseFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache_ = fs::temp_directory_path() / ("quorbit-browse-" + std::to_string(getpid()));
    setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    ASSERT_EQ(client_.createCacheDirectory(), S_OK);
  }
  void TearDown() override {
    client_.destroy();
    fs::remove_all(cache_);
  }

  void signIn(const ServiceProcess& service) {
    hooks_ = std::make_unique<ServiceAt>(text::fromUtf8(service.url("")));
    client_.setHooks(hooks_.get());
    ASSERT_EQ(client_.setCredentials(u"demo", text::fromUtf8(service.password())), S_OK);
  }

  static std::vector<std::string> ids(const TimelineStore& store) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < store.count(); ++i) {
      out.push_back(text::toUtf8(store.entryAt(i)->id()));
    }
    return out;
  }

  // The ids the server answers for path, asked with demo's credentials.
  static std::vector<std::string> directIds(const ServiceProcess& service,
                                            const std::string& path) {
    const auto reply = HttpClient().getAs(service, path);
    EXPECT_EQ(reply.status, 200) << path;
    if (path.starts_with("search.json")) {
      IdCollector collector;
      EXPECT_EQ(json::parseBufferAsElements(reply.body, collector, u"statuses", u"status"), S_OK);
      return collector.ids;
    }
    std::vector<std::string> out;
    if (auto root = parseXml(reply.body)) {
      for (const auto* status : root->all("status")) out.push_back(status->childText("id"));
    }
    return out;
  }

  fs::path cache_;
  std::unique_ptr<ServiceAt> hooks_;
  RecordingClient client_;
};

TEST_F(BrowseFetchTest, EachTimelineListsWhatTheServerHoldsAndARefreshMergesWhatIsNew) {
  ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  signIn(service);
  for (const Browse& b : kBrowse) {
    SCOPED_TRACE(b.what);
    TimelineStore store(b.kind, &client_);
    if (hasTimelineKey(b.kind)) {
      ASSERT_EQ(store.setKey(b.typedKey), S_OK);
    }
    ASSERT_EQ(store.fetch(true), S_OK);
    const std::vector<std::string> first = directIds(service, b.directPath);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(ids(store), first);
    EXPECT_EQ(store.refreshFailure(), TimelineStore::Failure::None);

    HttpRequest post;
    post.method = "POST";
    post.url = service.url("statuses/update.xml");
    post.body = "status=" + b.newStatus;
    post.credentials = std::make_pair(std::string("alice"), service.password());
    ASSERT_EQ(HttpClient().send(post).status, 200);

    client_.sinceIds.clear();
    ASSERT_EQ(store.fetch(true), S_OK);
    ASSERT_EQ(client_.sinceIds.size(), 1u);
    EXPECT_EQ(text::toUtf8(client_.sinceIds[0]), first.front()) << "only what is newer is asked";
    EXPECT_EQ(store.parsedCount(), 1);
    // The server's newest, with what the store held before after them.
    const std::vector<std::string> now = directIds(service, b.directPath);
    std::vector<std::string> held = ids(store);
    ASSERT_GE(held.size(), now.size());
    held.resize(now.size());
    EXPECT_EQ(held, now);
    EXPECT_EQ(store.entryAt(0)->screenName(), u"alice");
  }
}

TEST_F(BrowseFetchTest, TheCacheFileIsNamedByKindAndEncodedKeyAndStaysInTheCacheFolder) {
  ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  signIn(service);
  struct Case {
    TimelineKind kind;
    std::u16string key;
    std::u16string fileName;
  };
  const Case cases[] = {
      {TimelineKind::Tag, u"#quorbitmeet", u"Tag_quorbitmeet.xml"},
      {TimelineKind::Group, u"!walkers", u"Group_walkers.xml"},
      {TimelineKind::Search, u"../../etc/passwd", u"Search_%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.json"},
      {TimelineKind::Search, u"caf\u00e9 \u2603", u"Search_caf%C3%A9%20%E2%98%83.json"},
  };
  for (const Case& c : cases) {
    TimelineStore store(c.kind, &client_);
    ASSERT_EQ(store.setKey(c.key), S_OK);
    store.fetch(true);
    EXPECT_EQ(store.cacheFilePath(), client_.cacheDirectory() + c.fileName);
  }
  // A long search still fits a file name, and two that differ only at their end do not share one.
  TimelineStore a(TimelineKind::Search, &client_);
  TimelineStore b(TimelineKind::Search, &client_);
  ASSERT_EQ(a.setKey(std::u16string(100, u'x') + u"a"), S_OK);
  ASSERT_EQ(b.setKey(std::u16string(100, u'x') + u"b"), S_OK);
  a.fetch(true);
  b.fetch(true);
  EXPECT_NE(a.cacheFilePath(), b.cacheFilePath());
  EXPECT_LT(fs::path(text::toUtf8(a.cacheFilePath())).filename().string().size(), 80u);
  EXPECT_EQ(fs::path(text::toUtf8(a.cacheFilePath())).parent_path().string() + "/",
            text::toUtf8(client_.cacheDirectory()));
}

TEST_F(BrowseFetchTest, KeysThatNameNoTimelineAreRefused) {
  TimelineStore tag(TimelineKind::Tag, &client_);
  EXPECT_EQ(tag.setKey(u"two words"), E_INVALIDARG);
  EXPECT_EQ(tag.setKey(u"#"), E_INVALIDARG);
  EXPECT_EQ(tag.setKey(u"   "), E_INVALIDARG);
  EXPECT_EQ(tag.setKey(std::u16string(kMaxTimelineKey + 1, u'a')), E_INVALIDARG);
  EXPECT_EQ(tag.fetch(true), E_INVALIDARG) << "no key yet";
  TimelineStore search(TimelineKind::Search, &client_);
  EXPECT_EQ(search.setKey(u"two words"), S_OK);
  EXPECT_EQ(search.key(), std::u16string(u"two words"));
  TimelineStore tweets(TimelineKind::Tweets, &client_);
  EXPECT_EQ(tweets.setKey(u"x"), E_FAIL);
}

TEST_F(BrowseFetchTest, AServerWithoutTheseTimelinesSaysSoAndOneThatFailsDoesNot) {
  {
    ServiceProcess older;  // the 2010 dialect
    ASSERT_TRUE(older.running());
    signIn(older);
    for (const Browse& b : kBrowse) {
      TimelineStore store(b.kind, &client_);
      if (hasTimelineKey(b.kind)) {
        ASSERT_EQ(store.setKey(b.typedKey), S_OK);
      }
      EXPECT_EQ(store.fetch(true), E_FAIL) << b.what;
      EXPECT_EQ(store.refreshFailure(), TimelineStore::Failure::NotAnswered) << b.what;
    }
    client_.destroy();
  }
  ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  signIn(service);
  // A group the server does not know is the server's own 404 with its words: the kind is there.
  TimelineStore group(TimelineKind::Group, &client_);
  ASSERT_EQ(group.setKey(u"nosuchgroup"), S_OK);
  EXPECT_EQ(group.fetch(true), E_FAIL);
  EXPECT_EQ(group.refreshFailure(), TimelineStore::Failure::ServerError);
  // A server error of a timeline that exists is no missing kind either.
  HttpClient().send(
      {"POST",
       service.url("_control/fault?path=/statuses/public_timeline.xml&kind=status:503"),
       std::nullopt,
       "",
       {}});
  TimelineStore pub(TimelineKind::Public, &client_);
  EXPECT_EQ(pub.fetch(true), E_FAIL);
  EXPECT_EQ(pub.refreshFailure(), TimelineStore::Failure::ServerError);
}

}  // namespace
