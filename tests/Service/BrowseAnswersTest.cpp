// SPDX-License-Identifier: GPL-3.0-or-later
// The service's public, tag, group and search answers in the gnusocial dialect, and their absence
// in the 2010 dialect.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/Service/ServiceHarness.h"

namespace {

using quorbit::service::test::HttpClient;
using quorbit::service::test::parseXml;
using quorbit::service::test::ServiceProcess;

std::string memberNames(HttpClient& http, const ServiceProcess& service) {
  std::string names;
  auto root = parseXml(http.getAs(service, "statusnet/groups/membership/walkers.xml").body);
  if (!root) return "unreadable";
  for (const auto* user : root->all("user")) names += user->childText("screen_name") + " ";
  return names;
}

TEST(BrowseAnswers, JoiningAndLeavingAGroupChangesItsMembersAndMemberFlag) {
  ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  HttpClient http;
  auto shown = parseXml(http.getAs(service, "statusnet/groups/show/walkers.xml").body);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->name, "group");
  EXPECT_EQ(shown->childText("member"), "false");
  EXPECT_EQ(shown->childText("member_count"), "3");
  EXPECT_EQ(memberNames(http, service), "carol bob alice ");

  auto joined = http.postAs(service, "statusnet/groups/join/walkers.xml");
  ASSERT_EQ(joined.status, 200);
  auto group = parseXml(joined.body);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->childText("member"), "true");
  EXPECT_EQ(group->childText("member_count"), "4");
  EXPECT_EQ(memberNames(http, service), "demo carol bob alice ");
  // By id as well as by nickname; is_member wants numeric ids.
  EXPECT_EQ(parseXml(http.getAs(service, "statusnet/groups/show/1.xml").body)->childText("member"),
            "true");
  EXPECT_EQ(http.getAs(service, "statusnet/groups/is_member.xml?user_id=9160152&group_id=1").body,
            "<is_member>true</is_member>");
  EXPECT_EQ(http.getAs(service, "statusnet/groups/is_member.xml?user_id=demo&group_id=1").status,
            400);

  auto again = http.postAs(service, "statusnet/groups/join/walkers.xml");
  EXPECT_EQ(again.status, 403);
  EXPECT_NE(again.body.find("already a member"), std::string::npos);
  EXPECT_EQ(http.postAs(service, "statusnet/groups/leave/walkers.xml").status, 200);
  EXPECT_EQ(http.postAs(service, "statusnet/groups/leave/walkers.xml").status, 403);
  EXPECT_EQ(memberNames(http, service), "carol bob alice ");

  auto unknown = http.getAs(service, "statusnet/groups/timeline/nosuch.xml");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_NE(unknown.body.find("Group not found."), std::string::npos);
  auto lists = parseXml(http.getAs(service, "statusnet/groups/list_all.xml").body);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->all("group").size(), 2u);
  EXPECT_EQ(parseXml(http.getAs(service, "statusnet/groups/list.xml").body)->all("group").size(),
            1u)
      << "demo belongs to radio only";
}

TEST(BrowseAnswers, SearchAnswersJsonPageByPageAndTagsIgnoreLetterCase) {
  ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  HttpClient http;
  auto found = http.getAs(service, "search.json?q=quorbitmeet&rpp=2");
  ASSERT_EQ(found.status, 200);
  EXPECT_EQ(found.headers["content-type"], "application/json; charset=utf-8");
  EXPECT_EQ(found.body.front(), '[');
  EXPECT_NE(found.body.find(R"("profile_image_url":"http:\/\/127.0.0.1:)"), std::string::npos)
      << "slashes escaped as the real server does";
  auto next = http.getAs(service, "search.json?q=quorbitmeet&rpp=2&page=2");
  ASSERT_EQ(next.status, 200);
  EXPECT_NE(found.body, next.body);
  EXPECT_EQ(http.getAs(service, "search.json?q=quorbitmeet&rpp=2&page=3").body, "[]");
  EXPECT_EQ(http.getAs(service, "search.json").status, 400);
  // A LIKE wildcard typed by the user is a plain character.
  EXPECT_EQ(http.getAs(service, "search.json?q=%25").body, "[]");

  auto lower = parseXml(http.getAs(service, "statusnet/tags/timeline/quorbitmeet.xml").body);
  auto mixed = parseXml(http.getAs(service, "statusnet/tags/timeline/QuorbitMeet.xml").body);
  ASSERT_TRUE(lower && mixed);
  EXPECT_EQ(lower->all("status").size(), 3u);
  EXPECT_EQ(mixed->all("status").size(), 3u);
  auto group = parseXml(http.getAs(service, "statusnet/groups/timeline/walkers.xml").body);
  ASSERT_TRUE(group);
  for (const auto* status : group->all("status")) {
    EXPECT_NE(status->childText("text").find("!walkers"), std::string::npos);
  }
  EXPECT_EQ(group->all("status").size(), 2u);
}

TEST(BrowseAnswers, TheOlderInterfaceHasNoneOfThesePaths) {
  ServiceProcess service;
  ASSERT_TRUE(service.running());
  HttpClient http;
  for (const char* path :
       {"statuses/public_timeline.xml", "statuses/networkpublic_timeline.xml",
        "statusnet/tags/timeline/quorbitmeet.xml", "statusnet/groups/timeline/walkers.xml",
        "statusnet/groups/show/walkers.xml", "statusnet/groups/list_all.xml", "search.json?q=x"}) {
    EXPECT_EQ(http.getAs(service, path).status, 404) << path;
  }
}

}  // namespace
