// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/Service/ServiceHarness.h"

namespace quorbit::service::test {
namespace {

const std::string kBoundary = "{C4446E13-1D65-42ca-A8FF-12923822E53A}";

// Reads four bytes, highest first; the caller must make sure that at + 3 lies within the string.
// The cast to uint8_t comes first because char may be signed and a byte such as 0x89 would
// otherwise spread its sign over the upper bits. Example: 00 00 01 0C gives 256 + 12 = 268.
uint32_t bigEndian(const std::string& bytes, size_t at) {
  return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
         (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The process is static and starts once for the suite, while googletest builds a new fixture, and
// with it a new http_, for each test.
class Outside : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = new ServiceProcess(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
  // process that did not start.
  void SetUp() override { ASSERT_TRUE(service_->running()) << service_->errors(); }

  // The upload request byte for byte as the client's photo upload writes it.
  HttpReply upload(const std::string& user, const std::string& password, const std::string& media) {
    // The line end belongs to the delimiter, not to the content before it; the media bytes
    // therefore end exactly where d begins.
    std::string d = "\r\n--" + kBoundary;
    HttpRequest request;
    request.method = "POST";
    request.url = service_->url("photo/api/upload");
    request.headers = {"Content-Type: multipart/form-data; charset=UTF-8; boundary=" + kBoundary};
    request.body =
        d + "\r\nContent-Disposition: form-data; name=\"username\"\r\n\r\n" + user + d +
        "\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n" + password + d +
        "\r\nContent-Disposition: form-data; name=\"media\"; filename=\"image\"\r\n\r\n" + media +
        d + "--";
    return http_.send(request);
  }

  static ServiceProcess* service_;
  HttpClient http_;
};

ServiceProcess* Outside::service_ = nullptr;

TEST_F(Outside, PhotoUploadAnswersTheMediaAddressAndServesTheImage) {
  HttpReply avatar = http_.get(service_->url("avatars/carol_bigger.png"));
  ASSERT_EQ(avatar.status, 200);
  // An avatar of the service serves as the picture, which spares the test an image file of its
  // own.
  HttpReply reply = upload("demo", service_->password(), avatar.body);
  EXPECT_EQ(reply.status, 200);
  ASSERT_NE(reply.body.find("<rsp stat=\"ok\">"), std::string::npos) << reply.body;
  auto doc = parseXml(reply.body);
  ASSERT_TRUE(doc);
  std::string id = doc->childText("mediaid");
  EXPECT_EQ(doc->childText("mediaurl"), service_->url("photo/" + id));

  // Both sizes give back the uploaded bytes unchanged; no scaled copy is expected for "thumb".
  for (const char* kind : {"thumb", "full"}) {
    HttpReply image = http_.get(service_->url(std::string("photo/show/") + kind + "/" + id));
    EXPECT_EQ(image.status, 200);
    EXPECT_EQ(image.body, avatar.body);
    EXPECT_EQ(image.headers["content-type"], "image/png");
  }
  HttpReply page = http_.get(doc->childText("mediaurl"));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("photo/show/full/" + id), std::string::npos);
  EXPECT_EQ(http_.get(service_->url("photo/show/full/zzzzzzz")).status, 404);
}

TEST_F(Outside, PhotoUploadRefusals) {
  struct Case {
    const char* name;
    bool rightPassword;
    std::string media;
    long status;
    const char* code;
  };
  // Each row breaks one thing only. The first sends the PNG signature, so its refusal comes from
  // the password and not from the picture.
  const Case cases[] = {
      {"wrong password", false, std::string("\x89PNG\r\n\x1a\n", 8), 401, "1001"},
      {"empty picture", true, "", 400, "1002"},
      {"not a picture", true, "plain text, not an image", 400, "1003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpReply reply =
        upload("demo", c.rightPassword ? service_->password() : "not-the-password", c.media);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body.find("<rsp stat=\"ok\">"), std::string::npos);
    auto doc = parseXml(reply.body);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->attributes["stat"], "fail");
    EXPECT_EQ(doc->child("err")->attributes.at("code"), c.code);
  }
  // The seeded photos that statuses link to are there.
  HttpReply timeline = http_.getAs(*service_, "statuses/friends_timeline.xml?count=200");
  // The photo id is cut out of the raw XML: it starts after the address and runs to the next '<'.
  // A text ending in "photo/abc</text>" gives "abc". This needs a link that stands at the end of
  // its text.
  size_t at = timeline.body.find(service_->url("photo/"));
  ASSERT_NE(at, std::string::npos);
  size_t start = at + service_->url("photo/").size();
  std::string id = timeline.body.substr(start, timeline.body.find('<', start) - start);
  HttpReply thumb = http_.get(service_->url("photo/show/thumb/" + id));
  EXPECT_EQ(thumb.status, 200);
  // In a PNG the width is at byte 16 and the height at byte 20, after the 8-byte signature and the
  // length and name of the first chunk.
  EXPECT_EQ(bigEndian(thumb.body, 16), 150u);
}

TEST_F(Outside, GeocodingAnswersBothReplyForms) {
  struct Case {
    const char* query;
    const char* reply;
  };
  // A place name is answered with coordinates, a pair of coordinates with an address in quotes,
  // since the address itself holds commas. The comma of the pair may come encoded or plain.
  // Failures also arrive with HTTP status 200; the first field tells them apart: 602 for an
  // unknown place, 601 for an empty query, 610 for a missing key.
  const Case cases[] = {
      {"q=Berlin%2C%20Germany&oe=utf8&output=csv&sensor=true&key=K", "200,4,52.520008,13.404954"},
      {"q=52.52%2C13.40&oe=utf8&output=csv&sensor=true&key=K",
       "200,8,\"Alexanderplatz, 10178 Berlin, Germany\""},
      {"q=-33.86,151.2&oe=utf8&output=csv&sensor=true&key=K",
       "200,8,\"George St, Sydney NSW 2000, Australia\""},
      {"q=Atlantis&oe=utf8&output=csv&sensor=true&key=K", "602,0,0,0"},
      {"q=&oe=utf8&output=csv&sensor=true&key=K", "601,0,0,0"},
      {"q=Berlin&oe=utf8&output=csv&sensor=true", "610,0,0,0"},
  };
  for (const Case& c : cases) {
    HttpReply reply = http_.get(service_->url(std::string("mapsvc/maps/geo?") + c.query));
    EXPECT_EQ(reply.status, 200) << c.query;
    EXPECT_EQ(reply.body, c.reply) << c.query;
  }
}

TEST_F(Outside, StaticMapHasTheAskedSize) {
  HttpReply map =
      http_.get(service_->url("mapsvc/staticmap?zoom=8&maptype=mobile&markers=52.520008,13.404954"
                              "&size=240x268&key=K"));
  ASSERT_EQ(map.status, 200);
  EXPECT_EQ(map.headers["content-type"], "image/png");
  EXPECT_EQ(bigEndian(map.body, 16), 240u);
  EXPECT_EQ(bigEndian(map.body, 20), 268u);
  // In turn: a size without a height, a marker that is a name instead of coordinates, and a width
  // of zero.
  for (const char* bad : {"markers=52.5,13.4&size=240&key=K", "markers=Berlin&size=10x10&key=K",
                          "markers=52.5,13.4&size=0x10&key=K"}) {
    EXPECT_EQ(http_.get(service_->url(std::string("mapsvc/staticmap?") + bad)).status, 400) << bad;
  }
}

TEST_F(Outside, ShortenerMakesOneCodePerLinkAndRedirects) {
  // The long link is percent-encoded, so its own "&c=2" stays part of longUrl and does not become
  // a parameter of the request.
  const std::string query =
      "shorten?version=2.0.1&longUrl=http%3A%2F%2Fexample.org%2Fa%3Fb%3D1%26c%3D2&login=quorbit"
      "&apiKey=R_0123456789abcdef0123456789abcdef&format=xml";
  HttpReply reply = http_.get(service_->url("short/" + query));
  ASSERT_EQ(reply.status, 200);
  auto doc = parseXml(reply.body);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->childText("errorCode"), "0");
  const XmlNode* entry = doc->child("results")->child("nodeKeyVal");
  EXPECT_EQ(entry->childText("nodeKey"), "http://example.org/a?b=1&c=2");
  std::string shortUrl = entry->childText("shortUrl");
  EXPECT_EQ(shortUrl.rfind(service_->url("s/"), 0), 0u);
  // The client reads the text after the first <shortUrl>.
  EXPECT_NE(reply.body.find("<shortUrl>" + shortUrl + "</shortUrl>"), std::string::npos);
  // The same link asked for a second time must give the same short address, not a new code.
  EXPECT_EQ(parseXml(http_.get(service_->url("short/" + query)).body)
                ->child("results")
                ->child("nodeKeyVal")
                ->childText("shortUrl"),
            shortUrl);

  // The client hands back the redirect itself and does not follow it, which lets the test read the
  // status and the location.
  HttpReply redirect = http_.get(shortUrl);
  EXPECT_EQ(redirect.status, 301);
  EXPECT_EQ(redirect.headers["location"], "http://example.org/a?b=1&c=2");
  EXPECT_EQ(http_.get(service_->url("s/unknown")).status, 404);

  // The first link has a scheme other than http, the second request lacks the login. The refusal
  // shows in errorCode and in the absence of results.
  for (const char* bad : {"longUrl=javascript%3Aalert(1)&login=quorbit&apiKey=k",
                          "longUrl=http%3A%2F%2Fexample.org%2F&apiKey=k"}) {
    auto refused = parseXml(http_.get(service_->url(std::string("short/shorten?") + bad)).body);
    ASSERT_TRUE(refused) << bad;
    EXPECT_NE(refused->childText("errorCode"), "0") << bad;
    EXPECT_FALSE(refused->child("results")) << bad;
  }
}

TEST_F(Outside, ProxyShowsTheWholeLinkEscaped) {
  // Everything after "q=" counts as the link, including "&c=", which would otherwise be a second
  // parameter. The page shows it decoded and then escaped for HTML: %3Cx%3E becomes <x> and then
  // &lt;x&gt;.
  HttpReply page = http_.get(service_->url("proxy/s.aspx?q=http://example.org/a?b=1&c=%3Cx%3E"));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("href=\"http://example.org/a?b=1&amp;c=&lt;x&gt;\""), std::string::npos)
      << page.body;
  EXPECT_EQ(page.body.find("<x>"), std::string::npos);
  // A javascript link must not become clickable, so the page may hold no href at all.
  HttpReply script = http_.get(service_->url("proxy/s.aspx?q=javascript:alert(1)"));
  EXPECT_EQ(script.body.find("href="), std::string::npos);
  EXPECT_EQ(http_.get(service_->url("proxy/s.aspx")).status, 400);
}

TEST_F(Outside, LargeProfileImageRedirectsToAnImage) {
  HttpReply redirect = http_.get(service_->url("img/net/spiurl/alice/large"));
  EXPECT_EQ(redirect.status, 302);
  std::string location = redirect.headers["location"];
  EXPECT_EQ(location, service_->url("avatars/alice_original.png"));
  HttpReply image = http_.get(location);
  EXPECT_EQ(image.status, 200);
  EXPECT_EQ(bigEndian(image.body, 16), 256u);
  EXPECT_EQ(http_.get(service_->url("img/net/spiurl/nobody/large")).status, 404);
}

}  // namespace
}  // namespace quorbit::service::test
