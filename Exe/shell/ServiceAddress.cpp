/*
 * Derives the endpoint settings from one base address and stores them one by one, stopping at the
 * first failure.
 */
#include "Exe/shell/ServiceAddress.h"

#include <string>

#include "Shared/settings/ServiceEndpoints.h"

namespace {

struct Place {
  std::u16string_view setting;
  std::u16string_view path;  // below the base
};

constexpr Place kPlaces[] = {{u"read-api", u""},          {u"service", u""},
                             {u"versioned-api", u""},     {u"photo", u"photo/"},
                             {u"maps", u"mapsvc/"},       {u"shortener", u"short/"},
                             {u"profile-image", u"img/"}, {u"web-proxy", u"proxy/"},
                             {u"update-site", u""},       {u"menu-link", u"s/quorbit"}};

}  // namespace

HRESULT StoreServiceAddress(std::u16string_view base) {
  std::u16string root(base);
  if (root.empty()) return E_INVALIDARG;
  // The table's paths are appended as they are, so the root has to end with a slash.
  if (root.back() != u'/') root.push_back(u'/');
  // The read address is checked first, so that a malformed base stores nothing at all.
  if (FAILED(setEndpoint(u"read-api", root))) return E_INVALIDARG;
  // E_FAIL from here on means read-api, and perhaps more, is already stored; nothing is rolled
  // back.
  for (const Place& place : kPlaces) {
    if (FAILED(setEndpoint(place.setting, root + std::u16string(place.path)))) return E_FAIL;
  }
  // The web settings take no closing slash: base "x" gives "x/photo" here but "x/photo/" in the
  // table.
  const std::u16string withoutSlash = root.substr(0, root.size() - 1);
  if (FAILED(setEndpoint(u"photo-web", withoutSlash + u"/photo")) ||
      FAILED(setEndpoint(u"service-web", withoutSlash))) {
    return E_FAIL;
  }
  return S_OK;
}
