// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/OutsideRoutes.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

#include "Service/Gazetteer.h"
#include "Service/Numbers.h"
#include "Service/Pictures.h"
#include "Service/XmlWriter.h"

namespace quorbit::service {
namespace {

// Bounds the canvas a request can ask for: at 1024 by 1024 the raster holds 3145728 bytes.
constexpr int kMaxMapSide = 1024;
constexpr size_t kMaxLink = 2048;

void csv(Exchange& ex, const std::string& text) {
  ex.response.set_content(text, "text/plain; charset=UTF-8");
}

std::string sixDecimals(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  return buffer;
}

// Place text to position ("200,4,lat,long"), position to address ("200,8,\"address\"").
void geocode(Exchange& ex) {
  // The outcome travels in the first field of the text, and the HTTP status is not touched here:
  // 610 for no key, 601 for no query, 602 for an unknown place.
  if (ex.param("key").empty()) return csv(ex, "610,0,0,0");
  std::string query = ex.param("q");
  if (query.empty()) return csv(ex, "601,0,0,0");
  // A query that parses as a position is answered with the nearest place's address; other text is
  // looked up as a name.
  if (auto position = Gazetteer::parsePosition(query)) {
    const Place& place = Gazetteer::nearest(position->first, position->second);
    return csv(ex, std::string("200,8,\"") + place.address + "\"");
  }
  const Place* place = Gazetteer::byName(query);
  if (!place) return csv(ex, "602,0,0,0");
  csv(ex, "200,4," + sixDecimals(place->latitude) + "," + sixDecimals(place->longitude));
}

// A side of at least one pixel; a larger one than the service draws is drawn at its largest.
bool parseSide(std::string_view text, int& out) {
  auto value = parseIntInRange(text, 1, std::numeric_limits<int>::max());
  if (!value) return false;
  out = std::min(*value, kMaxMapSide);
  return true;
}

void staticMap(Exchange& ex) {
  if (ex.param("key").empty()) {
    ex.response.status = 403;
    return csv(ex, "A maps key is required.\n");
  }
  std::string size = ex.param("size");
  size_t x = size.find('x');
  int width = 0, height = 0;
  if (x == std::string::npos || !parseSide(std::string_view(size).substr(0, x), width) ||
      !parseSide(std::string_view(size).substr(x + 1), height)) {
    ex.response.status = 400;
    return csv(ex, "size must be WIDTHxHEIGHT\n");
  }
  std::string markers = ex.param("markers");
  // A marker may carry a style after the position ("lat,long,red").
  size_t second = markers.find(',', markers.find(',') + 1);
  // For 1.5,2.5,red the second comma is at 7 and the first seven characters remain. With one
  // comma, second is npos and the whole text is kept; with none, npos + 1 wraps to 0 and the
  // search again ends in npos.
  auto position = Gazetteer::parsePosition(markers.substr(0, second));
  if (!position) {
    ex.response.status = 400;
    return csv(ex, "markers must be LATITUDE,LONGITUDE\n");
  }
  int zoom = 8;
  std::string z = ex.param("zoom");
  // from_chars leaves zoom alone when it can't read a number, so a missing or unreadable value
  // keeps 8; 14x gives 14.
  std::from_chars(z.data(), z.data() + z.size(), zoom);
  ex.response.set_content(Pictures::map(position->first, position->second, zoom, width, height),
                          "image/png");
}

// Only plain web links are shortened or shown, so a short link never leads to a script or a file.
bool isWebLink(const std::string& link) {
  if (link.empty() || link.size() > kMaxLink) return false;
  // The comparison is case-sensitive, so a scheme in capitals is refused.
  if (link.rfind("http://", 0) != 0 && link.rfind("https://", 0) != 0) return false;
  for (unsigned char c : link) {
    // Refuses spaces and control characters, line breaks among them; the link later becomes a
    // redirect target in expand. Bytes from 0x80 up pass.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string cdata(const std::string& text) {
  std::string out = "<![CDATA[";
  size_t start = 0, end;
  while ((end = text.find("]]>", start)) != std::string::npos) {
    // A CDATA section ends at the first ]]> in it, so that sequence is split over two sections.
    // For a]]>b the first section holds a]] and the second holds >b.
    out += text.substr(start, end + 2 - start) + "]]><![CDATA[";
    start = end + 2;
  }
  return out + text.substr(start) + "]]>";
}

// The failure is told in the body alone; the HTTP status is left as it was.
void shortenError(Exchange& ex, int code, const char* message) {
  ex.response.set_content("<bitly><errorCode>" + std::to_string(code) +
                              "</errorCode><errorMessage>" + message +
                              "</errorMessage><statusCode>ERROR</statusCode></bitly>",
                          kXmlType);
}

void shorten(Exchange& ex) {
  if (ex.param("login").empty() || ex.param("apiKey").empty()) {
    return shortenError(ex, 203, "You must be authenticated to access shorten");
  }
  std::string link = ex.param("longUrl");
  if (!isWebLink(link)) return shortenError(ex, 1206, "URL you tried to shorten was invalid.");
  std::string code = ex.store.shorten(link);
  std::string shortUrl = ex.base + "s/" + code;
  ex.response.set_content(
      "<bitly><errorCode>0</errorCode><errorMessage></errorMessage><results><nodeKeyVal>"
      "<userHash>" +
          code + "</userHash><shortKeywordUrl></shortKeywordUrl><hash>" + code +
          "</hash><nodeKey>" + cdata(link) + "</nodeKey><shortUrl>" + XmlWriter::escape(shortUrl) +
          "</shortUrl></nodeKeyVal></results><statusCode>OK</statusCode></bitly>",
      kXmlType);
}

void expand(Exchange& ex) {
  auto link = ex.store.expand(ex.match(1));
  if (!link) return ex.fail(404, "Not found");
  ex.redirect(301, *link);
}

std::string percentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape without two hex digits is copied as it stands, which also keeps stoi from
    // throwing. Decoding is a single pass: %2541 becomes %41, and a plus sign stays a plus sign.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The link is sent unencoded after "q=", so a link with its own query arrives split over several
// parameters; everything after "q=" is the link.
std::string proxiedLink(const std::string& target) {
  size_t query = target.find('?');
  if (query == std::string::npos) return {};
  size_t at = target.find("q=", query + 1);
  // Accepts q= only at the start of a parameter. In ?faq=1&q=L?a=1&b=2 the first match is preceded
  // by a and skipped, the second follows an ampersand, and the result is L?a=1&b=2. The search
  // starts behind the question mark, so target[at - 1] always exists.
  while (at != std::string::npos && target[at - 1] != '?' && target[at - 1] != '&') {
    at = target.find("q=", at + 2);
  }
  return at == std::string::npos ? std::string() : percentDecode(target.substr(at + 2));
}

void proxy(Exchange& ex) {
  std::string link = proxiedLink(ex.request.target);
  if (link.empty()) {
    ex.response.status = 400;
    return ex.response.set_content(
        "<!DOCTYPE html>\n<html><body><p>No link given.</p></body></html>\n",
        "text/html; charset=utf-8");
  }
  // Escaped once for both uses, as attribute value and as visible text. A link that fails
  // isWebLink is still shown, but as text without an anchor.
  std::string shown = XmlWriter::escape(link);
  // The proxy never fetches the outside page itself; it shows a small page that leads to it.
  std::string anchor = isWebLink(link) ? "<a href=\"" + shown + "\">" + shown + "</a>" : shown;
  ex.response.set_content(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width\"><title>Mobile view</title></head>\n"
      "<body><h1>Mobile view</h1>\n<p>" +
          anchor + "</p></body></html>\n",
      "text/html; charset=utf-8");
}

void largeProfileImage(Exchange& ex) {
  auto user = ex.store.userByName(ex.match(1), 0);
  if (!user) return ex.fail(404, "Not found");
  // Uses the stored spelling of the name rather than the requested one, and leads to the avatar
  // route in MediaRoutes, which draws original at 256 pixels.
  ex.redirect(302, ex.base + "avatars/" + user->screenName + "_original.png");
}

}  // namespace

void addOutsideRoutes(RouteTable& routes) {
  routes.get(R"(/mapsvc/maps/geo)", geocode);
  routes.get(R"(/mapsvc/staticmap)", staticMap);
  routes.get(R"(/short/shorten)", shorten);
  routes.get(R"(/s/([0-9A-Za-z]{1,16}))", expand);
  routes.get(R"(/proxy/s\.aspx)", proxy);
  routes.get(R"(/img/net/spiurl/([A-Za-z0-9_]{1,20})/large)", largeProfileImage);
}

}  // namespace quorbit::service
