// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a post from the outbox against the local service and its faults: which failures count
// as a server that cannot be reached, and a post whose answer was lost reaching the server once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/base/Text.h"
#include "Shared/http/Reachability.h"
#include "Utils/api/OutboxDelivery.h"
#include "Utils/api/WriteRequests.h"
#include "tests/Service/ServiceHarness.h"
#include "tests/Utils/api/EndpointScope.h"

namespace {

using quorbit::service::test::ServiceProcess;

constexpr const char* kPassword = "outbox-test-pass";

class OutboxDelivery : public ::testing::Test {
 protected:
  OutboxDelivery()
      : service_({}, kPassword), scope_({{u"service", base()}, {u"versioned-api", base()}}) {
    EXPECT_TRUE(service_.running());
    EXPECT_EQ(transport_.setCredentials(u"demo", text::fromLatin1(kPassword)), S_OK);
  }

  std::u16string base() const { return text::fromUtf8(service_.url("")); }

  std::string read(std::u16string_view path) {
    std::u16string body;
    EXPECT_EQ(transport_.getToString(base() + std::u16string(path), body, true), S_OK);
    return text::toLatin1(body);
  }

  std::u16string newestId(std::u16string_view path) {
    const std::string answer = read(path);
    const std::size_t start = answer.find("<id>");
    if (start == std::string::npos) return {};
    return text::fromLatin1(answer.substr(start + 4, answer.find("</id>", start) - start - 4));
  }

  int count(std::u16string_view path, const std::string& text) {
    const std::string answer = read(path);
    const std::string element = "<text>" + text + "</text>";
    int found = 0;
    for (auto at = answer.find(element); at != std::string::npos; at = answer.find(element, at + 1)) {
      ++found;
    }
    return found;
  }

  void fault(std::u16string_view path, std::u16string_view kind) {
    const std::u16string control =
        base() + u"_control/fault?path=" + std::u16string(path) + u"&kind=" + std::u16string(kind);
    ASSERT_EQ(transport_.request(control, u"POST", false, true, true, nullptr, nullptr), S_OK);
  }

  ServiceProcess service_;
  api_test::EndpointScope scope_;
  HttpTransport transport_;
};

// Only a missing answer or a gateway's says the server was not reached; the server's own verdicts
// on the request stay errors.
TEST_F(OutboxDelivery, OnlyNoAnswerAndGatewayStatusesCountAsUnreachable) {
  const struct {
    const char16_t* kind;
    bool unreachable;
  } cases[] = {{u"status:502", true},  {u"status:503", true},  {u"status:504", true},
               {u"drop", true},        {u"status:401", false}, {u"status:403", false},
               {u"status:404", false}, {u"status:500", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(text::toUtf8(c.kind));
    fault(u"statuses/update.xml", c.kind);
    EXPECT_TRUE(FAILED(api::PostStatus(transport_, u"classified", {}, false, 0, 0)));
    EXPECT_EQ(reachability::lastUnreachable(), c.unreachable);
  }
  fault(u"statuses/update.xml", u"none");
  EXPECT_EQ(api::PostStatus(transport_, u"classified", {}, false, 0, 0), S_OK);
  EXPECT_FALSE(reachability::lastUnreachable());
}

// A status and a message each, lost before the server (503) and after it acted (done:503): the
// delivery waits while the fault holds and, once it clears, leaves exactly one on the server.
TEST_F(OutboxDelivery, ALostSendReachesTheServerExactlyOnce) {
  for (const bool message : {false, true}) {
    for (const std::u16string kind : {u"status:503", u"done:503"}) {
      const std::u16string path = message ? u"direct_messages/new.xml" : u"statuses/update.xml";
      const std::u16string listed =
          message ? u"direct_messages/sent.xml?count=50" : u"statuses/user_timeline.xml?count=50";
      outbox::QueuedPost post;
      post.kind = message ? outbox::PostKind::Message : outbox::PostKind::Status;
      post.account = u"demo";
      post.recipient = u"alice";
      post.text = u"once only " + kind + (message ? u" dm" : u" status");
      post.sinceId = newestId(message ? u"direct_messages/sent.xml?count=1"
                                      : u"statuses/user_timeline.xml?count=1");
      const std::string wanted = text::toUtf8(post.text);
      SCOPED_TRACE(wanted);

      fault(path, kind);
      const HRESULT first =
          message ? api::SendDirectMessage(transport_, post.recipient, post.text)
                  : api::PostStatus(transport_, post.text, {}, false, 0, 0);
      EXPECT_TRUE(FAILED(first));
      EXPECT_TRUE(reachability::lastUnreachable());
      if (kind == u"status:503") {
        EXPECT_EQ(api::DeliverPost(transport_, post, 140), S_FALSE);  // the fault still holds
      }
      fault(path, u"none");
      EXPECT_EQ(api::DeliverPost(transport_, post, 140), S_OK);
      EXPECT_EQ(count(listed, wanted), 1);
      // Delivered again (a retry whose own answer was lost): still one.
      EXPECT_EQ(api::DeliverPost(transport_, post, 140), S_OK);
      EXPECT_EQ(count(listed, wanted), 1);
    }
  }
}

// A post the server refuses on the retry is no post that waits for the server: its failure and
// the server's words come back.
TEST_F(OutboxDelivery, ARefusedRetryIsReportedWithTheServersWords) {
  outbox::QueuedPost post;
  post.account = u"demo";
  post.text = std::u16string(141, u'x');
  EXPECT_EQ(api::DeliverPost(transport_, post, 0), E_UNEXPECTED);
  EXPECT_FALSE(reachability::lastUnreachable());
}

// The check matches whole texts, ignoring only white space at their ends, and a message only to
// the same recipient.
TEST(OutboxDuplicateCheck, MatchesTheSameTextAndRecipient) {
  const std::string statuses =
      "<statuses type=\"array\"><status><text>a &amp; b </text></status>"
      "<status><text>other</text></status></statuses>";
  const std::string messages =
      "<direct-messages type=\"array\"><direct_message><text>hi</text>"
      "<recipient_screen_name>Alice</recipient_screen_name></direct_message></direct-messages>";
  outbox::QueuedPost status;
  status.text = u"a & b";
  EXPECT_TRUE(api::AnswerHoldsPost(statuses, status));
  status.text = u"a & b c";
  EXPECT_FALSE(api::AnswerHoldsPost(statuses, status));
  outbox::QueuedPost message;
  message.kind = outbox::PostKind::Message;
  message.text = u"hi";
  message.recipient = u"alice";
  EXPECT_TRUE(api::AnswerHoldsPost(messages, message));
  message.recipient = u"bob";
  EXPECT_FALSE(api::AnswerHoldsPost(messages, message));
  EXPECT_FALSE(api::AnswerHoldsPost("<statuses><status><text>a &amp; b", status));
}

}  // namespace
