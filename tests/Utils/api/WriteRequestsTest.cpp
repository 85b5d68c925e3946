// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Shared/http/ServerRefusal.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/api/WriteEntries.h"
#include "Utils/api/WriteRequests.h"
#include "tests/Utils/api/EndpointScope.h"
#include "tests/Utils/api/RecordingServer.h"

namespace {

using api_test::EndpointScope;
using api_test::RecordingServer;

class WriteRequests : public ::testing::Test {
 protected:
  WriteRequests() : scope_({{u"service", server_.base()}, {u"versioned-api", server_.base("v/")}}) {
    EXPECT_EQ(transport_.setCredentials(u"alice", u"test-secret"), S_OK);
  }

  // Built before scope_, which needs its address.
  RecordingServer server_;
  EndpointScope scope_;
  HttpTransport transport_;
};

TEST_F(WriteRequests, EachRequestHasItsVerbPathAndQuery) {
  struct Case {
    const char* name;
    std::function<HRESULT(HttpTransport&)> run;
    std::string method;
    std::string target;
  };
  // An empty in_reply_to_status_id is still sent, whereas lat and long appear only when the
  // position flag is set. The retweet is the one write here that goes to the versioned address.
  const Case cases[] = {
      {"status", [](HttpTransport& t) { return api::PostStatus(t, u"hi you", {}, false, 0, 0); },
       "POST", "/statuses/update.xml?source=quorbit&status=hi%20you&in_reply_to_status_id="},
      {"reply", [](HttpTransport& t) { return api::PostStatus(t, u"re", u"987", false, 0, 0); },
       "POST", "/statuses/update.xml?source=quorbit&status=re&in_reply_to_status_id=987"},
      {"position",
       [](HttpTransport& t) { return api::PostStatus(t, u"here", {}, true, -33.5, 151.25); },
       "POST",
       "/statuses/update.xml?source=quorbit&status=here&in_reply_to_status_id="
       "&lat=-33.500000&long=151.250000"},
      {"direct message", [](HttpTransport& t) { return api::SendDirectMessage(t, u"bob", u"a b"); },
       "POST", "/direct_messages/new.xml?user=bob&text=a%20b"},
      {"follow", [](HttpTransport& t) { return api::SetFriendshipRequest(t, u"bob", true); },
       "POST", "/friendships/create.xml?id=bob"},
      {"unfollow", [](HttpTransport& t) { return api::SetFriendshipRequest(t, u"bob", false); },
       "POST", "/friendships/destroy.xml?id=bob"},
      {"mark", [](HttpTransport& t) { return api::SetFavoriteRequest(t, u"42", true); }, "POST",
       "/favorites/create/42.xml"},
      {"unmark", [](HttpTransport& t) { return api::SetFavoriteRequest(t, u"42", false); }, "POST",
       "/favorites/destroy/42.xml"},
      {"delete status", [](HttpTransport& t) { return api::DestroyStatusRequest(t, u"42"); },
       "DELETE", "/statuses/destroy/42.xml"},
      {"delete message",
       [](HttpTransport& t) { return api::DestroyDirectMessageRequest(t, u"43"); }, "DELETE",
       "/direct_messages/destroy/43.xml"},
      {"retweet", [](HttpTransport& t) { return api::RetweetRequest(t, u"44"); }, "POST",
       "/v/1/statuses/retweet/44.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = server_.requests().size();
    EXPECT_EQ(c.run(transport_), S_OK);
    const auto requests = server_.requests();
    // Exactly one request per case: a reply of 200 leads to no further one. The check is fatal
    // because back() below must belong to this case.
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().method, c.method);
    EXPECT_EQ(requests.back().target, c.target);
    EXPECT_FALSE(requests.back().authorization.empty());
  }
}

TEST_F(WriteRequests, TextWithSeparatorsArrivesAsOneParameter) {
  ASSERT_EQ(api::PostStatus(transport_, u"tea & cake #now +1", {}, false, 0, 0), S_OK);
  const auto request = server_.only();
  // A bare & would start another parameter, a bare # would cut the query off, and a bare + would
  // be decoded as a space. The closing & shows that the text ends where the next parameter starts.
  EXPECT_NE(request.target.find("status=tea%20%26%20cake%20%23now%20%2b1&"), std::string::npos);
  EXPECT_EQ(request.params.count("status"), 1u);
  EXPECT_EQ(request.params.find("status")->second, "tea & cake #now +1");
}

// Non-ASCII text reaches the service as its UTF-8 bytes, and a line break as a line break.
TEST_F(WriteRequests, TextKeepsItsCharacters) {
  ASSERT_EQ(api::PostStatus(transport_, u"caf\u00e9 \u2615\nline two", {}, false, 0, 0), S_OK);
  // U+00E9 becomes the two bytes c3 a9 and U+2615 the three bytes e2 98 95.
  EXPECT_EQ(server_.only().params.find("status")->second, "caf\xc3\xa9 \xe2\x98\x95\nline two");
}

// Names and ids stay inside their own parameter or path segment.
TEST_F(WriteRequests, NamesAndIdsCannotChangeTheRequest) {
  ASSERT_EQ(api::SendDirectMessage(transport_, u"bob&text=spoof", u"real"), S_OK);
  ASSERT_EQ(api::SetFriendshipRequest(transport_, u"bob&id=eve", true), S_OK);
  ASSERT_EQ(api::DestroyStatusRequest(transport_, u"1/../../x?y"), S_OK);
  ASSERT_EQ(api::PostStatus(transport_, u"t", u"1&lat=0", false, 0, 0), S_OK);
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 4u);
  // The & and = in the recipient's name turn into %26 and %3D, so the only text parameter is the
  // real one.
  EXPECT_EQ(requests[0].target, "/direct_messages/new.xml?user=bob%26text%3Dspoof&text=real");
  EXPECT_EQ(requests[0].params.count("text"), 1u);
  EXPECT_EQ(requests[1].params.count("id"), 1u);
  EXPECT_EQ(requests[1].params.find("id")->second, "bob&id=eve");
  // With its slashes as %2F the id remains one path segment that cannot climb to another path, and
  // %3F starts no query, so .xml still ends the path.
  EXPECT_EQ(requests[2].target, "/statuses/destroy/1%2F..%2F..%2Fx%3Fy.xml");
  EXPECT_EQ(requests[3].params.count("lat"), 0u);
}

// The limit counts UTF-16 units: 70 characters outside the basic plane are 140 units.
TEST_F(WriteRequests, TextLengthLimit) {
  std::u16string longest;
  for (int i = 0; i < 70; ++i) longest += u"\U0001F600";
  const std::u16string tooLong = u"x" + longest;
  EXPECT_EQ(api::PostStatus(transport_, longest, {}, false, 0, 0), S_OK);
  EXPECT_EQ(api::PostStatus(transport_, std::u16string(140, u'a'), {}, false, 0, 0), S_OK);
  EXPECT_EQ(api::PostStatus(transport_, tooLong, {}, false, 0, 0), E_FAIL);
  EXPECT_EQ(api::PostStatus(transport_, u"", {}, false, 0, 0), E_FAIL);
  EXPECT_EQ(api::SendDirectMessage(transport_, u"bob", tooLong), E_FAIL);
  EXPECT_EQ(api::SendDirectMessage(transport_, u"bob", u""), E_FAIL);
  EXPECT_EQ(server_.requests().size(), 2u);

  // A server's own limit replaces the classic one; 0 is a server without a limit.
  EXPECT_EQ(api::PostStatus(transport_, std::u16string(200, u'a'), {}, false, 0, 0, 200), S_OK);
  EXPECT_EQ(api::PostStatus(transport_, std::u16string(201, u'a'), {}, false, 0, 0, 200), E_FAIL);
  EXPECT_EQ(api::SendDirectMessage(transport_, u"bob", std::u16string(201, u'a'), 200), E_FAIL);
  EXPECT_EQ(api::SendDirectMessage(transport_, u"bob", std::u16string(2000, u'a'), 0), S_OK);
  EXPECT_EQ(server_.requests().size(), 4u);
}

TEST_F(WriteRequests, MissingArgumentsMakeNoRequest) {
  // A missing argument is E_INVALIDARG, unlike an empty text, which is E_FAIL.
  EXPECT_EQ(api::PostStatus(transport_, std::nullopt, u"1", false, 0, 0), E_INVALIDARG);
  EXPECT_EQ(api::SendDirectMessage(transport_, std::nullopt, u"hi"), E_INVALIDARG);
  EXPECT_EQ(api::SendDirectMessage(transport_, u"bob", std::nullopt), E_INVALIDARG);
  EXPECT_EQ(api::SetFriendshipRequest(transport_, std::nullopt, true), E_INVALIDARG);
  EXPECT_EQ(api::SetFavoriteRequest(transport_, std::nullopt, true), E_INVALIDARG);
  EXPECT_EQ(api::DestroyStatusRequest(transport_, std::nullopt), E_INVALIDARG);
  EXPECT_EQ(api::DestroyDirectMessageRequest(transport_, std::nullopt), E_INVALIDARG);
  EXPECT_EQ(api::RetweetRequest(transport_, std::nullopt), E_INVALIDARG);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(WriteRequests, StatusCodesOfTheReply) {
  const struct {
    int status;
    HRESULT result;
  } cases[] = {{200, S_OK}, {401, E_ACCESSDENIED}, {403, E_UNEXPECTED}, {500, E_UNEXPECTED}};
  for (const auto& c : cases) {
    server_.answer(c.status, "<error>no</error>");
    EXPECT_EQ(api::SetFavoriteRequest(transport_, u"1", true), c.result) << c.status;
    // The flag follows the latest reply: 401 sets it, and the 403 next in the table shows that it
    // is cleared again, so the order of the cases matters.
    EXPECT_EQ(transport_.authenticationFailed(), c.status == 401 ? 1 : 0);
  }
}

// Answers in which servers of another interface differ lead to one further request, and only
// those: a retweet's 404 to the path beside the other writes, a friendship refusal to the
// friendship test; a 404 to a message delete is told apart from other failures.
TEST_F(WriteRequests, SomeRefusalsLeadToOneFurtherRequest) {
  struct Case {
    const char* name;
    std::function<HRESULT(HttpTransport&)> run;
    int status;
    HRESULT result;
    std::vector<std::string> targets;
  };
  const auto retweet = [](HttpTransport& t) { return api::RetweetRequest(t, u"44"); };
  const auto follow = [](HttpTransport& t) { return api::SetFriendshipRequest(t, u"bob", true); };
  const auto unfollow = [](HttpTransport& t) {
    return api::SetFriendshipRequest(t, u"bob", false);
  };
  const auto deleteMessage = [](HttpTransport& t) {
    return api::DestroyDirectMessageRequest(t, u"43");
  };
  const std::string exists = "/friendships/exists.xml?user_a=alice&user_b=bob";
  const Case cases[] = {
      {"retweet 404",
       retweet,
       404,
       E_UNEXPECTED,
       {"/v/1/statuses/retweet/44.xml", "/statuses/retweet/44.xml"}},
      {"retweet 403", retweet, 403, E_UNEXPECTED, {"/v/1/statuses/retweet/44.xml"}},
      {"retweet 401", retweet, 401, E_ACCESSDENIED, {"/v/1/statuses/retweet/44.xml"}},
      {"follow 400", follow, 400, E_UNEXPECTED, {"/friendships/create.xml?id=bob", exists}},
      {"follow 403", follow, 403, E_UNEXPECTED, {"/friendships/create.xml?id=bob", exists}},
      {"unfollow 404", unfollow, 404, E_UNEXPECTED, {"/friendships/destroy.xml?id=bob", exists}},
      {"follow 401", follow, 401, E_ACCESSDENIED, {"/friendships/create.xml?id=bob"}},
      {"follow 500", follow, 500, E_UNEXPECTED, {"/friendships/create.xml?id=bob", exists}},
      {"delete message 404", deleteMessage, 404, E_NOTIMPL, {"/direct_messages/destroy/43.xml"}},
      {"delete message 403", deleteMessage, 403, E_UNEXPECTED, {"/direct_messages/destroy/43.xml"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.answer(c.status, "<hash><error>no</error></hash>");
    const std::size_t before = server_.requests().size();
    EXPECT_EQ(c.run(transport_), c.result);
    const auto requests = server_.requests();
    std::vector<std::string> targets;
    for (std::size_t i = before; i < requests.size(); ++i) targets.push_back(requests[i].target);
    EXPECT_EQ(targets, c.targets);
  }
}

std::string peerFixture(const std::string& name) {
  std::ifstream in(std::string(QUORBIT_FIXTURES_DIR) + "/peer/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GNU social refuses a repeated unfollow with 500 "Not subscribed!" and a repeated follow with 403:
// whatever the refusal, the friendship test decides whether the user got what they wanted, and
// when they did not, the server's words of the refusal stay to be shown.
TEST(FriendshipRefusals, TheFriendshipTestDecides) {
  struct Case {
    const char* name;
    bool follow;
    int status;
    std::string body;
    const char* exists;
    HRESULT result;
    std::optional<std::u16string> said;
  };
  const std::string notSubscribed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<hash>\n <error>Not subscribed!</error>\n"
      " <request>/api/friendships/destroy.xml?id=bob</request>\n"
      "</hash>\n";
  const std::string already = peerFixture("write-friendships_create-already.xml");
  const char* following = "friendships_exists-alice-bob.xml";
  const char* notFollowing = "friendships_exists-alice-admin-false.xml";
  const Case cases[] = {
      {"repeated unfollow", false, 500, notSubscribed, notFollowing, S_OK, std::nullopt},
      {"unfollow refused", false, 500, notSubscribed, following, E_UNEXPECTED, u"Not subscribed!"},
      {"repeated follow", true, 403, already, following, S_OK, std::nullopt},
      {"follow refused", true, 403, already, notFollowing, E_UNEXPECTED,
       u"Could not follow user: carol is already on your list."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestServer server;
    const std::string exists = peerFixture(c.exists);
    server.server().Post(R"(/friendships/(create|destroy)\.xml)",
                         [&](const httplib::Request&, httplib::Response& response) {
                           response.status = c.status;
                           response.set_content(c.body, "application/xml; charset=utf-8");
                         });
    server.server().Get("/friendships/exists.xml",
                        [&](const httplib::Request&, httplib::Response& response) {
                          response.set_content(exists, "application/xml; charset=utf-8");
                        });
    server.start();
    EndpointScope scope({{u"service", server.url16("/")}});
    HttpTransport transport;
    ASSERT_EQ(transport.setCredentials(u"alice", u"test-secret"), S_OK);
    EXPECT_EQ(api::SetFriendshipRequest(transport, u"bob", c.follow), c.result);
    const auto refusal = server_refusal::last();
    EXPECT_EQ(refusal ? std::optional(refusal->text) : std::nullopt, c.said);
    EXPECT_EQ(server.requests(), 2);
  }
}

// Relies on nothing listening at port 1 of the loopback address. Without any reply the result is
// E_FAIL, whereas a reply with an error status such as 500 gives E_UNEXPECTED.
TEST(WriteRequestsOffline, FailedExchangeIsFail) {
  EndpointScope scope({{u"service", u"http://127.0.0.1:1/"}});
  HttpTransport transport;
  ASSERT_EQ(transport.setCredentials(u"alice", u"test-secret"), S_OK);
  EXPECT_EQ(api::DestroyStatusRequest(transport, u"1"), E_FAIL);
}

TEST(PositionText, FixedSixDecimals) {
  EXPECT_EQ(api::PositionText(-33.5), u"-33.500000");
  EXPECT_EQ(api::PositionText(151.25), u"151.250000");
  EXPECT_EQ(api::PositionText(0.0000004), u"0.000000");
  // Digits past the sixth are rounded, not cut: 52.5200066 ends in 007, while 0.0000004 is too
  // small to show.
  EXPECT_EQ(api::PositionText(52.5200066), u"52.520007");
}

// The exported entries sign a transport of their own in with the caller's credentials.
TEST_F(WriteRequests, EntriesUseTheCallersCredentials) {
  // The last argument picks the direction: 0 here leads to friendships/destroy, and 1 in the next
  // call to favorites/create.
  EXPECT_EQ(api::SetFriendship(u"carol", u"pw-1", u"bob", 0), S_OK);
  EXPECT_EQ(api::SetFavorite(u"carol", u"pw-1", u"5", 1), S_OK);
  EXPECT_EQ(api::DestroyStatus(u"carol", u"pw-1", u"6"), S_OK);
  EXPECT_EQ(api::DestroyDirectMessage(u"carol", u"pw-1", u"7"), S_OK);
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].target, "/friendships/destroy.xml?id=bob");
  EXPECT_EQ(requests[1].target, "/favorites/create/5.xml");
  EXPECT_EQ(requests[2].target, "/statuses/destroy/6.xml");
  EXPECT_EQ(requests[3].target, "/direct_messages/destroy/7.xml");
  // The fixture's transport is signed in as alice, so finding carol in each header shows that the
  // entries do not borrow it.
  for (const auto& r : requests) {
    EXPECT_TRUE(r.authorization == "Basic Y2Fyb2w6cHctMQ==");  // carol:pw-1
  }
}

// A null name, password or id is E_INVALIDARG and an empty name or password E_FAIL, in both cases
// before a request is made.
TEST_F(WriteRequests, EntriesWithoutCredentialsMakeNoRequest) {
  EXPECT_EQ(api::SetFriendship(nullptr, u"pw", u"bob", 1), E_INVALIDARG);
  EXPECT_EQ(api::SetFavorite(u"carol", nullptr, u"5", 1), E_INVALIDARG);
  EXPECT_EQ(api::DestroyStatus(u"", u"pw", u"6"), E_FAIL);
  EXPECT_EQ(api::DestroyDirectMessage(u"carol", u"", u"7"), E_FAIL);
  EXPECT_EQ(api::DestroyStatus(u"carol", u"pw", nullptr), E_INVALIDARG);
  EXPECT_TRUE(server_.requests().empty());
}

// Atomic: the server's thread reads them while a request is answered.
std::atomic<int> shown{0};
std::atomic<int> restored{0};
int restoredWrongCursor = 0;
// Only its address matters: the show hook returns it, and the restore hook must be handed the same
// pointer back.
int cursorToken = 0;

// The requests run on the dialogs' workers, so they leave the cursor to their callers; the
// entries, which the program waits for on its user-interface thread, show it while the request
// runs and put it back on every path.
TEST_F(WriteRequests, EntriesShowTheWaitCursorAndRequestsLeaveItAlone) {
  setWaitCursorHooks(
      [] {
        ++shown;
        return static_cast<void*>(&cursorToken);
      },
      [](void* previous) {
        ++restored;
        if (previous != &cursorToken) ++restoredWrongCursor;
      });
  EXPECT_EQ(api::PostStatus(transport_, u"hi", {}, false, 0, 0), S_OK);
  EXPECT_EQ(api::RetweetRequest(transport_, u"1"), S_OK);
  EXPECT_EQ(shown, 0);

  std::atomic<int> shownDuringRequest{-1};
  server_.duringRequest([&] { shownDuringRequest = shown - restored; });
  EXPECT_EQ(api::SetFavorite(u"carol", u"pw-1", u"5", 1), S_OK);
  EXPECT_EQ(shownDuringRequest.load(), 1);
  EXPECT_EQ(api::SetFavorite(u"carol", nullptr, u"5", 1), E_INVALIDARG);
  server_.answer(500);
  EXPECT_EQ(api::DestroyStatus(u"carol", u"pw-1", u"6"), E_UNEXPECTED);
  server_.duringRequest(nullptr);
  setWaitCursorHooks(nullptr, nullptr);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(restored, 3);
  EXPECT_EQ(restoredWrongCursor, 0);
}

}  // namespace
