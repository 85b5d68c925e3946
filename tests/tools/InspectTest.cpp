// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-inspect run as a program: its JSON on saved answers and against the local service.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/Service/ServiceHarness.h"

namespace {

const std::string kFixtures = QUORBIT_FIXTURES_DIR;

// Runs a program of the build (the tool unless told) through popen, its stdout the answer and its
// exit status in *status; the arguments are this file's own texts, single-quoted for the shell.
std::string run(const std::string& arguments, int* status = nullptr,
                const std::string& program = "quorbit-inspect") {
  const std::string command = std::string(QUORBIT_BIN_DIR) + "/" + program + " " + arguments;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int ended = pclose(pipe);
    if (status) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
  }
  return out;
}

// Text that is not a JSON object gives an empty object, whose members read as "", 0 or false. The
// comparisons with a full result code therefore also prove that there was output.
QJsonObject json(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// The files are given oldest first. The second holds one entry, 18, which goes in front of the
// five from the first file, whose newest is 14; that makes six items and moves sinceId to 18.
TEST(Inspect, TimelineParsesTheFirstFileWholeAndMergesTheNextInFront) {
  const QJsonObject out = json(run("timeline --kind Tweets --user bob '" + kFixtures +
                                   "/peer/friends_timeline-count20-since_id9.xml' '" + kFixtures +
                                   "/peer/write-statuses_update.xml'"));
  EXPECT_EQ(out["result"].toString(), "0x00000000");
  EXPECT_EQ(out["parsedCount"].toInt(), 1) << "the last file's entries";
  EXPECT_EQ(out["sinceId"].toString(), "18");
  const QJsonArray items = out["items"].toArray();
  ASSERT_EQ(items.size(), 6);
  EXPECT_EQ(items[0].toObject()["id"].toString(), "18");
  EXPECT_EQ(items[1].toObject()["id"].toString(), "14");
  for (const auto& item : items) {
    EXPECT_FALSE(item.toObject()["createdAt"].isNull());
    EXPECT_FALSE(item.toObject()["screenName"].toString().isEmpty());
  }
}

TEST(Inspect, UserListDateAndHtml) {
  const QJsonObject user = json(run("user '" + kFixtures + "/peer/users_show-bob.xml'"));
  EXPECT_EQ(user["result"].toString(), "0x00000000");
  EXPECT_EQ(user["screenName"].toString(), "bob");
  const QJsonObject page =
      json(run("userlist '" + kFixtures + "/real/lists_memberships-cursor.xml'"));
  EXPECT_EQ(page["nextCursor"].toString(), "0");
  EXPECT_FALSE(page["hasNextPage"].toBool());
  EXPECT_FALSE(page["users"].toArray().isEmpty());
  // A plain page without a cursor from a server that pages by number.
  const QJsonObject plain =
      json(run("userlist '" + kFixtures + "/peer/friends-alice-cursor-1.xml'"));
  // There is no cursor to follow here, so hasNextPage stays false while the page number still
  // advances from 1 to 2.
  EXPECT_EQ(plain["users"].toArray().size(), 2);
  EXPECT_FALSE(plain["hasNextPage"].toBool());
  EXPECT_EQ(plain["nextPageNumber"].toInt(), 2);

  const QJsonObject good = json(run("date 'Wed Dec 22 01:02:03 +0000 2026'"));
  EXPECT_EQ(good["result"].toString(), "0x00000000");
  EXPECT_TRUE(good["createdAt"].isString());
  // One letter in the year is enough to fail the whole date, and createdAt is then null instead of
  // a string.
  const QJsonObject bad = json(run("date 'Wed Dec 22 01:02:03 +0000 20x6'"));
  EXPECT_EQ(bad["result"].toString(), "0x80004005");
  EXPECT_TRUE(bad["createdAt"].isNull());

  // The full stop after the address stays outside the link, and the angle brackets of plain text
  // come out escaped.
  EXPECT_EQ(run("html 'see http://a.b/c. <ok>'"),
            "see <a href=\"http://a.b/c\">http://a.b/c</a>. &lt;ok&gt;");
  EXPECT_EQ(run("urlencode 'x+y=z? a'"), "x%2by%3dz%3f%20a");
}

// Asked how they are used or which version they are, the developer's programs answer on stdout.
TEST(Inspect, HelpAndVersionAreAnswered) {
  struct Case {
    const char* program;
    const char* arguments;
    const char* starts;
  } cases[] = {
      {"quorbit-inspect", "--help", "usage: quorbit-inspect COMMAND"},
      {"quorbit-inspect", "-h", "usage: quorbit-inspect COMMAND"},
      {"quorbit-service", "--help", "usage: quorbit-service"},
      {"quorbit-service", "--version", "quorbit-service 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
    int status = -1;
    const std::string out = run(std::string(c.arguments) + " 2>/dev/null", &status, c.program);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
  }
  int status = -1;
  run("--no-such-option 2>/dev/null", &status);
  EXPECT_EQ(status, 2) << "an unknown command is still a usage error";
}

// mute sets up an account's mutes in a config folder as the Muted page would, and lists them by
// kind; what it cannot take is refused with a result or a usage error and changes nothing.
TEST(Inspect, MuteAddsRemovesAndListsAnAccountsMutes) {
  const std::string config = testing::TempDir() + "inspect-mutes";
  std::filesystem::remove_all(config);
  const std::string where = " --config '" + config + "' --account demo";
  for (const char* add : {"user '@Bob'", "tag '#spoilers'", "word 'new phone'", "program AutoPoster"}) {
    int status = -1;
    const QJsonObject added = json(run("mute add " + std::string(add) + where, &status));
    EXPECT_EQ(status, 0) << add;
    EXPECT_EQ(added["result"].toString(), "0x00000000") << add;
  }
  struct Refused {
    const char* arguments;
    int status;
    const char* result;  // the JSON's result, or "" where only a usage error comes
  } refused[] = {
      {"mute add user bob", 0, "0x00000001"},  // there already, in another letter case
      {"mute add user '@'", 1, "0x80070057"},
      {"mute remove word lunch", 0, "0x00000001"},
      {"mute add colour red", 2, ""},
      {"mute add user", 2, ""},
      {"mute forget user bob", 2, ""},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.arguments);
    int status = -1;
    const QJsonObject answer = json(run(std::string(r.arguments) + where + " 2>/dev/null", &status));
    EXPECT_EQ(status, r.status);
    EXPECT_EQ(answer["result"].toString().toStdString(), r.result);
  }
  int status = -1;
  const QJsonObject removed = json(run("mute remove word 'NEW PHONE'" + where, &status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(removed["result"].toString(), "0x00000000");

  const QJsonObject all = json(run("mute list" + where));
  EXPECT_EQ(all["account"].toString(), "demo");
  EXPECT_EQ(all["user"].toArray(), QJsonArray({"Bob"}));
  EXPECT_EQ(all["word"].toArray(), QJsonArray());
  EXPECT_EQ(all["tag"].toArray(), QJsonArray({"spoilers"}));
  EXPECT_EQ(all["program"].toArray(), QJsonArray({"AutoPoster"}));
  const QJsonObject users = json(run("mute list user" + where));
  EXPECT_EQ(users.keys(), QStringList({"account", "user"}));
  // Mutes are per account, and without one named or signed in there is none to change.
  EXPECT_EQ(json(run("mute list --config '" + config + "' --account carol"))["user"].toArray(),
            QJsonArray());
  run("mute list --config '" + config + "' 2>/dev/null", &status);
  EXPECT_EQ(status, 2);
  std::filesystem::remove_all(config);
}

// fetch tells why the refresh failed, as the program does; a failed merge answers S_OK.
TEST(Inspect, FetchTellsWhyTheRefreshFailed) {
  quorbit::service::test::ServiceProcess service;
  ASSERT_TRUE(service.running());
  setenv("INSPECT_TEST_PASSWORD", service.password().c_str(), 1);
  const std::string cache = testing::TempDir() + "inspect-failures";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  const std::string fetch = "fetch --base " + service.url("") +
                            " --user demo --password-env INSPECT_TEST_PASSWORD --kind Tweets";
  const auto setFault = [&](const std::string& kind) {
    quorbit::service::test::HttpRequest request;
    request.method = "POST";
    request.url = service.url("_control/fault?path=statuses/friends_timeline.xml&kind=" + kind);
    quorbit::service::test::HttpClient().send(request);
  };
  struct Case {
    const char* fault;
    const char* result;
    const char* failure;
  } cases[] = {
      {"none", "0x00000000", "none"},          {"status:500", "0x80004005", "serverError"},
      {"status:401", "0x80004005", "refused"}, {"malformed", "0x80004005", "unreadable"},
      {"drop", "0x80004005", "unreachable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    setFault(c.fault);
    const QJsonObject answer = json(run(fetch));
    EXPECT_EQ(answer["result"].toString(), c.result);
    EXPECT_EQ(answer["failure"].toString(), c.failure);
  }
  setFault("none");
  EXPECT_EQ(service.stop(), 0);
}

TEST(Inspect, FetchLoadsTheBrowseTimelinesByKindAndKey) {
  quorbit::service::test::ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  setenv("INSPECT_TEST_PASSWORD", service.password().c_str(), 1);
  const std::string cache = testing::TempDir() + "inspect-browse";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  const std::string fetch =
      "fetch --base " + service.url("") + " --user demo --password-env INSPECT_TEST_PASSWORD ";
  struct Case {
    const char* arguments;
    int count;
  } cases[] = {
      {"--kind Tag --key '#quorbitmeet'", 3},
      {"--kind Group --key walkers", 2},
      {"--kind Search --key 'station clock'", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const QJsonObject answer = json(run(fetch + c.arguments));
    EXPECT_EQ(answer["result"].toString(), "0x00000000");
    EXPECT_EQ(answer["count"].toInt(), c.count);
  }
  const QJsonObject noKey = json(run(fetch + "--kind Tag"));
  EXPECT_EQ(noKey["result"].toString(), "0x80070057");
  EXPECT_EQ(service.stop(), 0);

  quorbit::service::test::ServiceProcess older;
  ASSERT_TRUE(older.running());
  setenv("INSPECT_TEST_PASSWORD", older.password().c_str(), 1);
  const QJsonObject missing = json(run("fetch --base " + older.url("") +
                                       " --user demo --password-env INSPECT_TEST_PASSWORD "
                                       "--kind Public"));
  EXPECT_EQ(missing["failure"].toString(), "notAnswered");
  EXPECT_EQ(older.stop(), 0);
}

TEST(Inspect, GetAndFetchAgainstTheService) {
  quorbit::service::test::ServiceProcess service({"--fault", "mapsvc/maps/geo=truncate"});
  ASSERT_TRUE(service.running());
  setenv("INSPECT_TEST_PASSWORD", service.password().c_str(), 1);
  setenv("INSPECT_TEST_WRONG", "wrong", 1);
  const std::string cache = testing::TempDir() + "inspect-cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  const std::string base = service.url("");

  const QJsonObject refused = json(run("get '" + base +
                                       "statuses/mentions.xml?count=1' --user demo "
                                       "--password-env INSPECT_TEST_WRONG"));
  EXPECT_EQ(refused["result"].toString(), "0x80070005");
  EXPECT_TRUE(refused["authenticationFailed"].toBool());

  // Half a geocoding answer ("52.520") came back as a success.
  const QJsonObject cut = json(run("get '" + base + "mapsvc/maps/geo?q=Berlin&key=k'"));
  EXPECT_EQ(cut["result"].toString(), "0x80004005");
  EXPECT_EQ(cut["text"].toString(), "");

  const std::string lines = run("fetch --base " + base +
                                " --user demo --password-env "
                                "INSPECT_TEST_PASSWORD --kind Mentions --times 2");
  const size_t split = lines.find('\n');
  ASSERT_NE(split, std::string::npos);
  const QJsonObject first = json(lines.substr(0, split));
  const QJsonObject second = json(lines.substr(split + 1));
  EXPECT_EQ(first["result"].toString(), "0x00000000");
  EXPECT_GT(first["parsedCount"].toInt(), 0);
  EXPECT_EQ(first["count"].toInt(), first["parsedCount"].toInt());
  EXPECT_EQ(second["parsedCount"].toInt(), 0) << "no new request within two minutes";
  EXPECT_EQ(second["sinceId"], first["sinceId"]);

  const QJsonObject thread = json(run("conversation --base " + base +
                                      " --user demo --password-env INSPECT_TEST_PASSWORD "
                                      "28999999999999004"));
  EXPECT_EQ(thread["result"].toString(), "0x00000000");
  EXPECT_EQ(thread["foundBy"].toString(), "replies");
  EXPECT_EQ(thread["ids"].toArray().size(), 5);
  EXPECT_EQ(thread["ids"].toArray().first().toString(), "28999999999999000");
  EXPECT_EQ(service.stop(), 0);
}

}  // namespace
