/*
 * Runs the service as a separate process and checks its failure behaviour: faults set over its
 * control address or on the command line, connection reuse, a POST without a length, and start and
 * stop. Faults belong to one running process, so each test starts its own ServiceProcess and sees
 * no entries left by another. Most requests go through HttpClient; exchangeRaw writes bytes to a
 * socket where the exact form of the request matters.
 */
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

#include "tests/Service/ServiceHarness.h"

namespace quorbit::service::test {
namespace {

constexpr const char* kTimeline = "statuses/friends_timeline.xml?count=20";

// Puts one entry into the fault table of the running service. Path and kind go into the query as
// they are, without percent-encoding, so neither may hold characters such as '&' or '#'.
HttpReply setFault(HttpClient& http, const ServiceProcess& service, const std::string& path,
                   const std::string& kind) {
  HttpRequest request;
  request.method = "POST";
  request.url = service.url("_control/fault?path=" + path + "&kind=" + kind);
  return http.send(request);
}

TEST(ServiceFaults, EachKindChangesTheAnswerOfItsPathOnly) {
  ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  HttpClient http;

  struct Case {
    const char* kind;
    int curlCode;  // what the client sees
    long status;
    bool wellFormed;  // the body parses as XML
  };
  // A truncated answer still delivers its 200 header, and curl reports the missing rest as
  // CURLE_PARTIAL_FILE. A dropped one sends nothing at all, so there is no status and the expected
  // value is 0.
  const Case cases[] = {
      {"delay:300", CURLE_OK, 200, true},  {"status:503", CURLE_OK, 503, true},
      {"status:401", CURLE_OK, 401, true}, {"truncate", CURLE_PARTIAL_FILE, 200, false},
      {"malformed", CURLE_OK, 200, false}, {"drop", CURLE_GOT_NOTHING, 0, false},
  };
  // The faults are not cleared between rounds: each new kind for the path has to replace the one
  // before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(setFault(http, service, "/statuses/friends_timeline.xml", c.kind).status, 200);
    HttpReply reply = http.getAs(service, kTimeline);
    EXPECT_EQ(reply.curlCode, c.curlCode);
    EXPECT_EQ(reply.status, c.status);
    // After a failed transfer the body is incomplete or absent, so it is parsed only when curl
    // reports success.
    if (c.curlCode == CURLE_OK) {
      EXPECT_EQ(static_cast<bool>(parseXml(reply.body)), c.wellFormed);
    }
    if (std::string(c.kind) == "delay:300") {
      EXPECT_GE(reply.seconds, 0.3);
    }
    if (std::string(c.kind) == "status:401") {
      EXPECT_FALSE(reply.headers["www-authenticate"].empty());
    }
    // Other paths answer normally meanwhile.
    EXPECT_EQ(http.getAs(service, "statuses/mentions.xml?count=1").status, 200);
  }
  // The path has no leading slash here, yet it must name the entry that was set with one. The kind
  // "none" takes that entry away.
  ASSERT_EQ(setFault(http, service, "statuses/friends_timeline.xml", "none").status, 200);
  HttpReply healed = http.getAs(service, kTimeline);
  EXPECT_EQ(healed.status, 200);
  EXPECT_TRUE(parseXml(healed.body));
}

TEST(ServiceFaults, CommandLineFaultsPrefixesAndBadEntries) {
  // A trailing '*' makes the entry a prefix: "/direct_messages*" covers both direct_messages.xml
  // and direct_messages/sent.xml.
  ServiceProcess service(
      {"--fault", "/direct_messages*=status:500", "--fault", "favorites.xml=malformed"});
  ASSERT_TRUE(service.running()) << service.errors();
  HttpClient http;
  EXPECT_EQ(http.getAs(service, "direct_messages.xml").status, 500);
  EXPECT_EQ(http.getAs(service, "direct_messages/sent.xml").status, 500);
  HttpReply favorites = http.getAs(service, "favorites.xml");
  EXPECT_EQ(favorites.status, 200);
  EXPECT_FALSE(parseXml(favorites.body));
  EXPECT_EQ(http.getAs(service, kTimeline).status, 200);

  // In turn: a delay that is no number, a status out of range, an unknown kind, and a value for a
  // kind that takes none.
  for (const char* bad : {"delay:abc", "status:99", "sideways", "drop:5"}) {
    EXPECT_EQ(setFault(http, service, "/favorites.xml", bad).status, 400) << bad;
  }
  HttpRequest clear;
  clear.method = "POST";
  clear.url = service.url("_control/faults/clear");
  EXPECT_EQ(http.send(clear).status, 200);
  EXPECT_EQ(http.getAs(service, "direct_messages.xml").status, 200);

  // An entry without '=' keeps the process from starting; stop() then gives 1 and the message
  // shows the expected form.
  ServiceProcess refused({"--fault", "nokind"});
  EXPECT_FALSE(refused.running());
  EXPECT_EQ(refused.stop(), 1);
  EXPECT_NE(refused.errors().find("PATH=KIND"), std::string::npos);
}

TEST(ServiceFaults, ConnectionCountShowsReuse) {
  ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  HttpClient control;
  HttpRequest reset;
  reset.method = "POST";
  reset.url = service.url("_control/connections/reset");
  ASSERT_EQ(control.send(reset).status, 200);

  HttpClient client;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(client.getAs(service, kTimeline).status, 200);
  // One connection for the twenty requests; the control client's own was counted before the reset
  // and is reused for the question.
  EXPECT_EQ(control.get(service.url("_control/connections")).body, "1\n");
}

// Sends raw bytes on one connection and reads until `answers` status lines have come (or 3 s).
std::string exchangeRaw(int port, const std::string& bytes, int answers) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The limit holds for each recv call, not for the whole exchange.
  timeval limit{3, 0};
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string got;
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(sock, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())) {
    char chunk[4096];
    ssize_t n;
    // Counts over all the text received so far, not over the newest chunk, so that a status line
    // split between two reads is still found.
    auto count = [&got] {
      int lines = 0;
      for (size_t at = 0; (at = got.find("HTTP/1.1 ", at)) != std::string::npos; ++at) ++lines;
      return lines;
    };
    while (count() < answers && (n = recv(sock, chunk, sizeof chunk, 0)) > 0) got.append(chunk, n);
  }
  close(sock);
  return got;
}

// A POST that names no length has no body; it used to wait for one until the read time-out and
// then answer 400. The next request on the connection is answered too.
TEST(ServiceConnections, APostWithoutALengthIsAnsweredAtOnce) {
  ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  // Written by hand, so that no client library can add a Content-Length header.
  const std::string post = "POST /_control/fault?path=/x&kind=none HTTP/1.1\r\nHost: a\r\n\r\n";
  const std::string get = "GET /_control/connections HTTP/1.1\r\nHost: a\r\n\r\n";
  // Both requests leave in one write. If the service took the GET for the body of the POST, the
  // second answer would not come.
  const std::string answer = exchangeRaw(service.port(), post + get, 2);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  // The search starts at 1 to pass over the first answer, which begins at 0.
  EXPECT_NE(answer.find("HTTP/1.1 200", 1), std::string::npos) << answer;
}

TEST(ServiceProcessLife, StopsCleanlyAndRefusesABusyPort) {
  ServiceProcess first;
  ASSERT_TRUE(first.running()) << first.errors();
  // A client that keeps its connection open does not hold the stop up.
  HttpClient idle;
  ASSERT_EQ(idle.getAs(first, kTimeline).status, 200);
  // The first process must still be running here, because its port is what the second one fails to
  // get.
  ServiceProcess second({"--port", std::to_string(first.port())});
  EXPECT_FALSE(second.running());
  EXPECT_EQ(second.stop(), 1);
  EXPECT_NE(second.errors().find("cannot listen"), std::string::npos);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(first.stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(first.errors(), "");
}

}  // namespace
}  // namespace quorbit::service::test
