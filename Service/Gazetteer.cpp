// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Gazetteer.h"

#include <cctype>
#include <cmath>

#include "Service/Numbers.h"

namespace quorbit::service {
namespace {

// Names must be lower case, since only the query is lowered. Earlier entries win when a text names
// two places. One town appears with and without its accent so that both spellings match. The
// Lisbon address is split because the "a" after the escape would otherwise be read as another hex
// digit.
constexpr Place kPlaces[] = {
    {"berlin", 52.520008, 13.404954, "Alexanderplatz, 10178 Berlin, Germany"},
    {"san francisco", 37.774929, -122.419416, "Market St, San Francisco, CA 94103, USA"},
    {"london", 51.507351, -0.127758, "Trafalgar Square, London WC2N 5DN, UK"},
    {"tokyo", 35.689487, 139.691706, "Shinjuku, Tokyo 160-0022, Japan"},
    {"dublin", 53.349805, -6.260310, "O'Connell Street, Dublin 1, Ireland"},
    {"krak\xC3\xB3w", 50.064650, 19.944980,
     "Rynek G\xC5\x82\xC3\xB3wny, 31-042 Krak\xC3\xB3w, Poland"},
    {"krakow", 50.064650, 19.944980, "Rynek G\xC5\x82\xC3\xB3wny, 31-042 Krak\xC3\xB3w, Poland"},
    {"lisbon", 38.722252, -9.139337,
     "Pra\xC3\xA7"
     "a do Com\xC3\xA9rcio, Lisbon, Portugal"},
    {"oslo", 59.913869, 10.752245, "Karl Johans gate, 0154 Oslo, Norway"},
    {"toronto", 43.653226, -79.383184, "Queen St W, Toronto, ON M5H 2N2, Canada"},
    {"nairobi", -1.292066, 36.821946, "Kenyatta Avenue, Nairobi, Kenya"},
    {"sydney", -33.868820, 151.209296, "George St, Sydney NSW 2000, Australia"},
    {"new york", 40.712776, -74.005974, "Broadway, New York, NY 10007, USA"},
    {"paris", 48.856614, 2.352222, "Place de l'H\xC3\xB4tel de Ville, 75004 Paris, France"},
};

// Works byte by byte; the cast matters because tolower is undefined for negative char values. In
// the default C locale accented letters keep their case.
std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const Place* Gazetteer::byName(const std::string& text) {
  std::string key = lower(text);
  for (const Place& place : kPlaces) {
    if (key.find(place.name) != std::string::npos) return &place;
  }
  return nullptr;
}

const Place& Gazetteer::nearest(double latitude, double longitude) {
  const Place* best = &kPlaces[0];
  double bestDistance = 1e300;
  for (const Place& place : kPlaces) {
    // Great-circle distance by the haversine formula (radius omitted: only the order matters).
    double p1 = latitude * M_PI / 180, p2 = place.latitude * M_PI / 180;
    double dp = p2 - p1, dl = (place.longitude - longitude) * M_PI / 180;
    // The value grows with the distance, from 0 to 1, and handles the date line: longitudes 179
    // and -179 differ by 358 degrees, but the squared sine of half that equals the one for 2
    // degrees.
    double a = std::sin(dp / 2) * std::sin(dp / 2) +
               std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    if (a < bestDistance) {
      bestDistance = a;
      best = &place;
    }
  }
  return *best;
}

std::optional<std::pair<double, double>> Gazetteer::parsePosition(const std::string& text) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto latitude = parseDegrees(text.substr(0, comma), 90.0);
  auto longitude = parseDegrees(text.substr(comma + 1), 180.0);
  if (!latitude || !longitude) return std::nullopt;
  return std::make_pair(*latitude, *longitude);
}

}  // namespace quorbit::service
