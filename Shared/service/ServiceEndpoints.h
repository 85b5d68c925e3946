// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outside addresses and keys of the system. Each is a REG_SZ value under the settings key with
// a compiled-in default pointing at the local service; a value that is missing, unreadable or not
// of its setting's form reads as the default.
//
// clang-format off
//   name             registry value          default (the place below the local service)
//   read-api         "ReadApiAddress"        http://127.0.0.1:8180/        (the program's API base)
//   service          "ServiceAddress"        http://127.0.0.1:8180/        (the library's writes)
//   versioned-api    "VersionedApiAddress"   http://127.0.0.1:8180/
//   photo            "PhotoAddress"          http://127.0.0.1:8180/photo/
//   photo-web        "PhotoWebAddress"       http://127.0.0.1:8180/photo   (photo links and images)
//   maps             "MapsAddress"           http://127.0.0.1:8180/mapsvc/
//   maps-key         "MapsKey"               86 characters, see kDefaultMapsKey
//   shortener        "ShortenerAddress"      http://127.0.0.1:8180/short/
//   shortener-login  "ShortenerLogin"        quorbit
//   shortener-key    "ShortenerKey"          34 characters, see kDefaultShortenerKey
//   profile-image    "ProfileImageAddress"   http://127.0.0.1:8180/img/
//   web-proxy        "WebProxyAddress"       http://127.0.0.1:8180/proxy/
//   service-web      "ServiceWebAddress"     http://127.0.0.1:8180
//   update-site      "UpdateSiteAddress"     http://127.0.0.1:8180/
//   menu-link        "MenuLinkAddress"       http://127.0.0.1:8180/s/quorbit
// clang-format on
//
// Forms: an address is an absolute http or https address without spaces or control characters (the
// ones that get paths appended end in "/"); a key or login is 1 to 128 letters, digits, "-", "_" or
// ".", because it is sent in a query without encoding.
//
// The addresses in force (currentEndpoints) are the one place every request and view takes an
// address from. They are read from the registry once per sign-in, not per request: the program
// reads them again as it signs in (also after an account switch), each entry of the utils library
// as it is called (each call brings its own sign-in), and setEndpoint and setServiceBase once they
// have stored a change (so --service takes effect at once).
#include <memory>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

inline constexpr std::u16string_view kDefaultMapsKey =
    u"quorbit-local-maps-key-000000000000000000000000000000000000000000000000000000000000000";
inline constexpr std::u16string_view kDefaultShortenerKey = u"Q_0123456789abcdef0123456789abcdef";

struct ServiceEndpoints {
  std::u16string readApi;
  std::u16string service;
  std::u16string versionedApi;
  std::u16string photo;
  std::u16string photoWeb;
  std::u16string maps;
  std::u16string mapsKey;
  std::u16string shortener;
  std::u16string shortenerLogin;
  std::u16string shortenerKey;
  std::u16string profileImage;
  std::u16string webProxy;
  std::u16string serviceWeb;
  std::u16string updateSite;
  std::u16string menuLink;

  static ServiceEndpoints defaults();
  // Every setting from the registry, each falling back to its default on its own.
  static ServiceEndpoints load();

  // The photo links' domain: the photo web address without its scheme ("127.0.0.1:8180/photo").
  std::u16string photoServiceDomain() const;
};

// The addresses in force, read from the registry at the first call if refreshEndpoints has not run
// yet. Each deliverable has its own (each carries its own copy of this code). Safe on any thread;
// the set handed out never changes, so one request uses one consistent set.
std::shared_ptr<const ServiceEndpoints> currentEndpoints();
// Reads every setting from the registry again (ServiceEndpoints::load) and puts that set in force;
// returns it.
std::shared_ptr<const ServiceEndpoints> refreshEndpoints();

// Points every address setting at one server, each at its usual place below base (an absolute
// address ending in "/"); the keys and the login keep their values. All are stored in one registry
// transaction: E_INVALIDARG when base (or an address made from it) is not of its setting's form,
// and E_FAIL when the store fails; either way nothing is stored. Once stored, the new addresses
// are in force.
HRESULT setServiceBase(std::u16string_view base);

// Stores one setting by its name (the table above). An empty value removes the stored one, so the
// default applies again. E_INVALIDARG for an unknown name or a value not of the setting's form.
// Once stored, the new value is in force.
HRESULT setEndpoint(std::u16string_view name, std::u16string_view value);
// One setting's value by name as the registry holds it now; empty for an unknown name.
std::u16string endpoint(std::u16string_view name);
