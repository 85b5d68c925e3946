// SPDX-License-Identifier: GPL-3.0-or-later
// A conversation store against the real local service in both of its dialects: the whole thread
// in one request where the server keeps threads, the replies followed upward where it does not,
// and what is left when a status in the middle of the thread has been deleted. And against a
// server whose chain of replies never ends or runs in a circle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "tests/Service/ServiceHarness.h"
#include "tests/support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using quorbit::service::test::HttpClient;
using quorbit::service::test::HttpRequest;
using quorbit::service::test::ServiceProcess;

// The seeded thread: bob, alice, carol, bob, alice, each answering the one before.
const std::vector<std::u16string> kThread = {u"28999999999999000", u"28999999999999001",
                                             u"28999999999999002", u"28999999999999003",
                                             u"28999999999999004"};

class ServiceAt : public ServiceClientHooks {
 public:
  explicit ServiceAt(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }
  std::int32_t timelineCount() const override { return 20; }

 private:
  std::u16string base_;
};

// The real client, counting the single statuses it was asked for.
class CountingClient : public ServiceClient {
 public:
  HRESULT requestStatus(std::u16string_view id, std::u16string_view filePath) override {
    asked.emplace_back(id);
    return ServiceClient::requestStatus(id, filePath);
  }
  std::vector<std::u16string> asked;
};

class ThreadFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache_ = fs::temp_directory_path() / ("quorbit-thread-" + std::to_string(getpid()));
    setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    ASSERT_EQ(client_.createCacheDirectory(), S_OK);
  }
  void TearDown() override {
    client_.destroy();
    fs::remove_all(cache_);
  }

  void signIn(const std::string& base, const std::string& password) {
    hooks_ = std::make_unique<ServiceAt>(text::fromUtf8(base));
    client_.setHooks(hooks_.get());
    ASSERT_EQ(client_.setCredentials(u"demo", text::fromUtf8(password)), S_OK);
  }

  // The status as the client reads it from statuses/show.
  std::shared_ptr<StatusItem> show(const std::u16string& id) {
    const std::u16string path = client_.cacheDirectory() + u"Shown.xml";
    TimelineStore one(TimelineKind::Tweets);
    if (FAILED(client_.requestStatus(id, path)) || FAILED(one.parseFile(path))) return nullptr;
    return one.entryAt(0);
  }

  static std::vector<std::u16string> ids(const TimelineStore& store) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < store.count(); ++i) out.push_back(store.entryAt(i)->id());
    return out;
  }

  fs::path cache_;
  std::unique_ptr<ServiceAt> hooks_;
  CountingClient client_;
};

void deleteAsCarol(const ServiceProcess& service, const std::u16string& id) {
  HttpRequest request;
  request.method = "DELETE";
  request.url = service.url("statuses/destroy/" + text::toUtf8(id) + ".xml");
  request.credentials = std::make_pair(std::string("carol"), service.password());
  ASSERT_EQ(HttpClient().send(request).status, 200);
}

TEST_F(ThreadFetchTest, AServerWithThreadsAnswersTheWholeThreadInOneRequest) {
  ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  signIn(service.url(""), service.password());
  const auto last = show(kThread.back());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->conversationId(), kThread.front());
  EXPECT_EQ(last->inReplyToId(), kThread[3]);
  client_.asked.clear();

  TimelineStore thread(TimelineKind::Conversation, &client_);
  ASSERT_EQ(thread.setThreadOf(last), S_OK);
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(ids(thread), kThread) << "oldest first";
  EXPECT_EQ(thread.threadSource(), TimelineStore::ThreadSource::Conversation);
  EXPECT_TRUE(client_.asked.empty());

  // The server keeps the thread together when a status in its middle goes.
  deleteAsCarol(service, kThread[2]);
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(ids(thread),
            (std::vector<std::u16string>{kThread[0], kThread[1], kThread[3], kThread[4]}));
  EXPECT_EQ(thread.refreshFailure(), TimelineStore::Failure::None);
}

TEST_F(ThreadFetchTest, WithoutThreadsTheRepliesAreFollowedUpwardUntilTheChainBreaks) {
  ServiceProcess service;
  ASSERT_TRUE(service.running());
  signIn(service.url(""), service.password());
  const auto last = show(kThread.back());
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->conversationId().empty()) << "the older interface has no threads";
  client_.asked.clear();

  TimelineStore thread(TimelineKind::Conversation, &client_);
  ASSERT_EQ(thread.setThreadOf(last), S_OK);
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(ids(thread), kThread);
  EXPECT_EQ(thread.threadSource(), TimelineStore::ThreadSource::Replies);
  EXPECT_EQ(client_.asked,
            (std::vector<std::u16string>{kThread[3], kThread[2], kThread[1], kThread[0]}));
  EXPECT_EQ(thread.entryAt(4), last) << "the opened status is the list's own record";

  deleteAsCarol(service, kThread[2]);
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(ids(thread), (std::vector<std::u16string>{kThread[3], kThread[4]}));
  EXPECT_EQ(thread.refreshFailure(), TimelineStore::Failure::ThreadBroken);
}

// A server whose every status answers a status before it (parent = id + 1), or two statuses that
// answer each other: the chain is followed at most so far, and no status is asked for twice.
TEST_F(ThreadFetchTest, AnEndlessOrCircularChainIsCutOff) {
  testing_support::TestServer server;
  std::atomic<bool> circle{false};
  server.server().Get(
      R"(/statuses/show/(\d+)\.xml)", [&](const httplib::Request& req, httplib::Response& res) {
        const long long id = std::stoll(req.matches[1]);
        const long long parent = circle && id == 2 ? 1 : id + 1;
        res.set_content(
            "<status><id>" + std::to_string(id) + "</id><text>t</text>" +
                "<in_reply_to_status_id>" + std::to_string(parent) +
                "</in_reply_to_status_id><user><screen_name>u</screen_name></user></status>",
            "application/xml");
      });
  server.start();
  signIn(server.url("/"), "secret");
  auto opened = std::make_shared<StatusItem>();
  opened->setId(u"1");
  opened->setInReplyToId(u"2");

  TimelineStore thread(TimelineKind::Conversation, &client_);
  ASSERT_EQ(thread.setThreadOf(opened), S_OK);
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(client_.asked.size(), static_cast<std::size_t>(TimelineStore::kMaxThreadHops));
  EXPECT_EQ(thread.count(), static_cast<std::size_t>(TimelineStore::kMaxThreadHops) + 1);

  circle = true;
  client_.asked.clear();
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(client_.asked, (std::vector<std::u16string>{u"2"}));
  EXPECT_EQ(ids(thread), (std::vector<std::u16string>{u"2", u"1"}));
  client_.destroy();  // its kept-alive connection would hold up the server's stop
}

std::string fixture(const std::string& name) {
  std::ifstream in(QUORBIT_FIXTURES_DIR "/peer/extras/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GNU social's own answers: the thread of five (newest first, as it sends them), the same after
// its middle status was deleted, the last status, and the 410 of the deleted one.
TEST_F(ThreadFetchTest, GnuSocialsAnswersGiveTheThreadInOrder) {
  testing_support::TestServer server;
  std::atomic<bool> deleted{false};
  server.server().Get("/statusnet/conversation/15.xml",
                      [&](const httplib::Request&, httplib::Response& res) {
                        res.set_content(fixture(deleted ? "statusnet_conversation-thread-"
                                                          "middle_deleted.xml"
                                                        : "statusnet_conversation-thread.xml"),
                                        "application/xml");
                      });
  server.server().Get("/statuses/show/25.xml",
                      [&](const httplib::Request&, httplib::Response& res) {
                        res.set_content(fixture("statuses_show-thread5.xml"), "application/xml");
                      });
  server.server().Get(
      "/statuses/show/24.xml", [&](const httplib::Request&, httplib::Response& res) {
        std::string status = fixture("statuses_show-thread5.xml");  // 24 answers the deleted 23
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"<id>25</id>", "<id>24</id>"},
              {"<in_reply_to_status_id>24<", "<in_reply_to_status_id>23<"}}) {
          status.replace(status.find(from), from.size(), to);
        }
        res.set_content(status, "application/xml");
      });
  server.server().Get("/statuses/show/23.xml",
                      [&](const httplib::Request&, httplib::Response& res) {
                        res.status = 410;
                        res.set_content(fixture("statuses_show-deleted.xml"), "application/xml");
                      });
  server.start();
  signIn(server.url("/"), "secret");
  const auto last = show(u"25");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->conversationId(), u"15");

  TimelineStore thread(TimelineKind::Conversation, &client_);
  ASSERT_EQ(thread.setThreadOf(last), S_OK);
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(ids(thread), (std::vector<std::u16string>{u"21", u"22", u"23", u"24", u"25"}));
  deleted = true;
  ASSERT_EQ(thread.fetch(true), S_OK);
  EXPECT_EQ(ids(thread), (std::vector<std::u16string>{u"21", u"22", u"24", u"25"}));

  // Without the thread's id the replies are followed, and the deleted status breaks the chain.
  auto unthreaded = std::make_shared<StatusItem>();
  unthreaded->setId(u"25");
  unthreaded->setInReplyToId(u"24");
  TimelineStore replies(TimelineKind::Conversation, &client_);
  ASSERT_EQ(replies.setThreadOf(unthreaded), S_OK);
  ASSERT_EQ(replies.fetch(true), S_OK);
  EXPECT_EQ(ids(replies), (std::vector<std::u16string>{u"24", u"25"}));
  EXPECT_EQ(replies.refreshFailure(), TimelineStore::Failure::ThreadBroken);
  client_.destroy();  // its kept-alive connection would hold up the server's stop
}

}  // namespace
