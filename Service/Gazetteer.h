// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace quorbit::service {

struct Place {
  const char* name;  // lower-case key matched inside the query
  double latitude;
  double longitude;
  const char* address;  // what a reverse lookup answers
};

// The small world the maps service knows: the demo users' towns and a few more.
class Gazetteer {
 public:
  // The first place whose name occurs in the text, ignoring case.
  static const Place* byName(const std::string& text);
  // The place nearest to a position.
  static const Place& nearest(double latitude, double longitude);
  // "lat,long" with both parts valid degrees.
  static std::optional<std::pair<double, double>> parsePosition(const std::string& text);
};

}  // namespace quorbit::service
