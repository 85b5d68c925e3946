#pragma once
// Where the photo service lives: how its links are recognised in a status text and where its
// thumbnail and full-size images are fetched.
#include <string>
#include <string_view>

// The part of a photo link that marks it as one (case-sensitive).
inline constexpr std::u16string_view PhotoServiceDomain = u"127.0.0.1:8180/photo";
// The service's web base address, without a trailing "/"; images are below "/show/thumb/" and
// "/show/full/".
inline constexpr std::u16string_view PhotoWebAddress = u"http://127.0.0.1:8180/photo";

// The two values together, as the program uses them: the defaults above, or those of the photo
// web address setting, which follows the service the program is pointed at.
struct PhotoSite {
  std::u16string domain;
  std::u16string webAddress;

  static PhotoSite Default();
  // The setting's address without its scheme is the domain; the defaults when it has none.
  static PhotoSite FromSettings();
};
