// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the photo service lives: how its links are recognised in a status text and where its
// thumbnail and full-size images are fetched.
#include <string>
#include <string_view>

// The two values the program uses: the part of a photo link that marks it as one (case-sensitive),
// and the service's web base address, without a trailing "/" (images are below "/show/thumb/" and
// "/show/full/"). Both come from the photo web address setting, which follows the service the
// program is pointed at, or from its compiled-in default.
struct PhotoSite {
  std::u16string domain;
  std::u16string webAddress;

  // The setting's default, on the local service.
  static PhotoSite Default();
  // The setting's address without its scheme is the domain; the defaults when it has none.
  static PhotoSite FromSettings();
};
