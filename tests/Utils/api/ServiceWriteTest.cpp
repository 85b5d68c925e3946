// SPDX-License-Identifier: GPL-3.0-or-later
// The write requests against the local service: what they change shows in its later answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/base/Text.h"
#include "Utils/api/WriteRequests.h"
#include "tests/Service/ServiceHarness.h"
#include "tests/Utils/api/EndpointScope.h"

namespace {

using quorbit::service::test::ServiceProcess;

// The demo users' password for this run; the service takes it from its environment.
constexpr const char* kPassword = "utils-test-pass";

class ServiceWrites : public ::testing::Test {
 protected:
  explicit ServiceWrites(std::vector<std::string> arguments = {})
      : service_(std::move(arguments), kPassword),
        scope_({{u"service", base()}, {u"versioned-api", base()}}) {
    EXPECT_TRUE(service_.running());
    EXPECT_EQ(transport_.setCredentials(u"demo", text::fromLatin1(kPassword)), S_OK);
  }

  // The body of a read request as its bytes.
  std::string read(std::u16string_view path) {
    std::u16string body;
    EXPECT_EQ(transport_.getToString(base() + std::u16string(path), body, true), S_OK);
    return text::toLatin1(body);
  }

  static std::u16string firstId(const std::string& answer) {
    const std::size_t start = answer.find("<id>");
    if (start == std::string::npos) return {};
    const std::size_t end = answer.find("</id>", start);
    return text::fromLatin1(answer.substr(start + 4, end - start - 4));
  }

  std::u16string base() const { return text::fromUtf8(service_.url("")); }

  void fault(std::u16string_view path, std::u16string_view kind) {
    const std::u16string control =
        base() + u"_control/fault?path=" + std::u16string(path) + u"&kind=" + std::u16string(kind);
    ASSERT_EQ(transport_.request(control, u"POST", false, true, true, nullptr, nullptr), S_OK);
  }

  ServiceProcess service_;
  api_test::EndpointScope scope_;
  HttpTransport transport_;
};

TEST_F(ServiceWrites, StatusIsPostedMarkedAndDeleted) {
  ASSERT_EQ(api::PostStatus(transport_, u"tea & cake #now caf\u00e9", {}, false, 0, 0), S_OK);
  const std::string timeline = read(u"statuses/user_timeline.xml?count=1");
  EXPECT_NE(timeline.find("<text>tea &amp; cake #now caf\xc3\xa9</text>"), std::string::npos);
  const std::u16string id = firstId(timeline);
  ASSERT_FALSE(id.empty());

  EXPECT_EQ(api::SetFavoriteRequest(transport_, id, true), S_OK);
  EXPECT_NE(read(u"favorites.xml").find("<id>" + text::toLatin1(id) + "</id>"), std::string::npos);
  EXPECT_EQ(api::SetFavoriteRequest(transport_, id, true), E_UNEXPECTED);  // already marked
  EXPECT_EQ(api::SetFavoriteRequest(transport_, id, false), S_OK);

  EXPECT_EQ(api::DestroyStatusRequest(transport_, id), S_OK);
  EXPECT_EQ(read(u"statuses/user_timeline.xml?count=5").find("tea &amp; cake"), std::string::npos);
  EXPECT_EQ(api::DestroyStatusRequest(transport_, id), E_UNEXPECTED);
}

TEST_F(ServiceWrites, ReplyWithPositionAndRetweet) {
  const std::u16string aliceId = firstId(read(u"statuses/user_timeline/alice.xml?count=1"));
  ASSERT_FALSE(aliceId.empty());
  ASSERT_EQ(api::PostStatus(transport_, u"@alice agreed", aliceId, true, -33.5, 151.25), S_OK);
  const std::string timeline = read(u"statuses/user_timeline.xml?count=1");
  EXPECT_NE(timeline.find("<in_reply_to_status_id>" + text::toLatin1(aliceId) +
                          "</in_reply_to_status_id>"),
            std::string::npos);
  EXPECT_NE(timeline.find("<georss:point>-33.5"), std::string::npos);

  EXPECT_EQ(api::RetweetRequest(transport_, aliceId), S_OK);
  EXPECT_NE(read(u"statuses/user_timeline.xml?count=1").find("<retweeted_status>"),
            std::string::npos);
}

TEST_F(ServiceWrites, DirectMessageAndFriendship) {
  ASSERT_EQ(api::SendDirectMessage(transport_, u"bob", u"see you at 8 & bring #tea"), S_OK);
  EXPECT_NE(read(u"direct_messages/sent.xml").find("<text>see you at 8 &amp; bring #tea</text>"),
            std::string::npos);
  const std::u16string messageId = firstId(read(u"direct_messages/sent.xml?count=1"));
  EXPECT_EQ(api::DestroyDirectMessageRequest(transport_, messageId), S_OK);
  EXPECT_NE(firstId(read(u"direct_messages/sent.xml?count=1")), messageId);

  const auto follows = [&] {
    return read(u"friendships/exists.xml?user_a=demo&user_b=zoe").find("true") != std::string::npos;
  };
  const bool before = follows();
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", !before), S_OK);
  EXPECT_EQ(follows(), !before);
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", before), S_OK);
  EXPECT_EQ(follows(), before);
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"demo", true), E_UNEXPECTED);
}

// A follow the service already holds, or one it made and refused all the same, is reported as
// done; so is an unfollow of someone not followed. What does not hold stays a failure.
TEST_F(ServiceWrites, FriendshipWritesReportTheStateThatHolds) {
  const auto follows = [&] {
    return read(u"friendships/exists.xml?user_a=demo&user_b=zoe").find("true") != std::string::npos;
  };
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", true), S_OK);
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", true), S_OK);  // 403: already held
  EXPECT_TRUE(follows());
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", false), S_OK);
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", false), S_OK);  // 403: not followed
  EXPECT_FALSE(follows());

  fault(u"/friendships/create.xml", u"done:400");  // made, then answered as a repeat
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", true), S_OK);
  EXPECT_TRUE(follows());
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", false), S_OK);
  fault(u"/friendships/create.xml", u"status:400");  // refused and not made
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"zoe", true), E_UNEXPECTED);
  EXPECT_FALSE(follows());
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"nobody_here", true), E_UNEXPECTED);
}

TEST_F(ServiceWrites, WrongPasswordIsAccessDenied) {
  ASSERT_EQ(transport_.setCredentials(u"demo", u"not-the-password"), S_OK);
  EXPECT_EQ(api::PostStatus(transport_, u"hello", {}, false, 0, 0), E_ACCESSDENIED);
  EXPECT_EQ(transport_.authenticationFailed(), 1);
}

// Against a server without versioned paths that cannot delete direct messages, with both write
// addresses at its API root: the retweet lands all the same, a message delete says it cannot.
class OtherServerWrites : public ServiceWrites {
 protected:
  OtherServerWrites() : ServiceWrites({"--dialect", "gnusocial"}) {}
};

TEST_F(OtherServerWrites, RetweetLandsAndMessagesCannotBeDeleted) {
  const std::u16string aliceId = firstId(read(u"statuses/user_timeline/alice.xml?count=1"));
  ASSERT_FALSE(aliceId.empty());
  EXPECT_EQ(api::RetweetRequest(transport_, aliceId), S_OK);
  EXPECT_NE(read(u"statuses/user_timeline.xml?count=1").find("<retweeted_status>"),
            std::string::npos);

  const std::u16string messageId = firstId(read(u"direct_messages/sent.xml?count=1"));
  ASSERT_FALSE(messageId.empty());
  EXPECT_EQ(api::DestroyDirectMessageRequest(transport_, messageId), E_NOTIMPL);
  EXPECT_EQ(firstId(read(u"direct_messages/sent.xml?count=1")), messageId);
}

// That server makes a follow repeated within a minute but answers it 400, as a duplicate of the
// notice it posted for the first one.
TEST_F(OtherServerWrites, FollowRepeatedWithinAMinuteIsDone) {
  const auto follows = [&] {
    return read(u"friendships/exists.xml?user_a=demo&user_b=reader20").find("true") !=
           std::string::npos;
  };
  const auto unfollow = [&] { return api::SetFriendshipRequest(transport_, u"reader20", false); };
  ASSERT_EQ(api::SetFriendshipRequest(transport_, u"reader20", true), S_OK);
  ASSERT_EQ(unfollow(), S_OK);
  const std::u16string follow = base() + u"friendships/create.xml?id=reader20";
  EXPECT_EQ(transport_.request(follow, u"POST", true, true, true, nullptr, nullptr), E_UNEXPECTED);
  EXPECT_TRUE(follows());

  ASSERT_EQ(unfollow(), S_OK);
  EXPECT_EQ(api::SetFriendshipRequest(transport_, u"reader20", true), S_OK);
  EXPECT_TRUE(follows());
}

}  // namespace
