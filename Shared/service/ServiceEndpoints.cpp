// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/service/ServiceEndpoints.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "Platform/registry/Key.h"
#include "Shared/settings/SettingsKey.h"

namespace {

constexpr std::size_t kMaxAddressChars = 1024;
constexpr std::size_t kMaxTokenChars = 128;

enum class Form { Address, AddressWithSlash, Token };

// Where a setting stands on a server that serves everything (the local service, or the base given
// with --service): the path below the base address, or, for the keys and the login, nowhere.
enum class Place { BelowBase, BaseWithoutSlash, NotAnAddress };

// The member pointer lets defaults() and load() fill the fields in a loop; a field of
// ServiceEndpoints without a row in kSettings would stay empty.
struct Setting {
  std::u16string_view name;
  std::u16string_view valueName;
  Form form;
  std::u16string ServiceEndpoints::*field;
  Place place;
  std::u16string_view path;  // below the base; for a key or the login, its value
};

// The local service's address; every compiled-in default is a place below it.
constexpr std::u16string_view kLocalBase = u"http://127.0.0.1:8180/";

// In an AddressWithSlash row the path must be empty or end in "/": otherwise fitsForm() refuses
// the built address and setServiceBase() fails for every base.
const Setting kSettings[] = {
    {u"read-api", u"ReadApiAddress", Form::AddressWithSlash, &ServiceEndpoints::readApi,
     Place::BelowBase, u""},
    {u"service", u"ServiceAddress", Form::AddressWithSlash, &ServiceEndpoints::service,
     Place::BelowBase, u""},
    {u"versioned-api", u"VersionedApiAddress", Form::AddressWithSlash,
     &ServiceEndpoints::versionedApi, Place::BelowBase, u""},
    {u"photo", u"PhotoAddress", Form::AddressWithSlash, &ServiceEndpoints::photo, Place::BelowBase,
     u"photo/"},
    {u"photo-web", u"PhotoWebAddress", Form::Address, &ServiceEndpoints::photoWeb, Place::BelowBase,
     u"photo"},
    {u"maps", u"MapsAddress", Form::AddressWithSlash, &ServiceEndpoints::maps, Place::BelowBase,
     u"mapsvc/"},
    {u"maps-key", u"MapsKey", Form::Token, &ServiceEndpoints::mapsKey, Place::NotAnAddress,
     kDefaultMapsKey},
    {u"shortener", u"ShortenerAddress", Form::AddressWithSlash, &ServiceEndpoints::shortener,
     Place::BelowBase, u"short/"},
    {u"shortener-login", u"ShortenerLogin", Form::Token, &ServiceEndpoints::shortenerLogin,
     Place::NotAnAddress, u"quorbit"},
    {u"shortener-key", u"ShortenerKey", Form::Token, &ServiceEndpoints::shortenerKey,
     Place::NotAnAddress, kDefaultShortenerKey},
    {u"profile-image", u"ProfileImageAddress", Form::AddressWithSlash,
     &ServiceEndpoints::profileImage, Place::BelowBase, u"img/"},
    {u"web-proxy", u"WebProxyAddress", Form::AddressWithSlash, &ServiceEndpoints::webProxy,
     Place::BelowBase, u"proxy/"},
    {u"service-web", u"ServiceWebAddress", Form::Address, &ServiceEndpoints::serviceWeb,
     Place::BaseWithoutSlash, u""},
    {u"update-site", u"UpdateSiteAddress", Form::AddressWithSlash, &ServiceEndpoints::updateSite,
     Place::BelowBase, u""},
    {u"menu-link", u"MenuLinkAddress", Form::Address, &ServiceEndpoints::menuLink, Place::BelowBase,
     u"s/quorbit"},
};

// The setting's value on a server at base (ending in "/").
std::u16string valueBelow(const Setting& s, std::u16string_view base) {
  switch (s.place) {
    case Place::BelowBase:
      return std::u16string(base) + std::u16string(s.path);
    case Place::BaseWithoutSlash:
      // Needs a non-empty base, as size() - 1 would wrap at zero; setServiceBase() checks this
      // before calling.
      return std::u16string(base.substr(0, base.size() - 1));
    case Place::NotAnAddress:
      break;
  }
  return std::u16string(s.path);
}

const Setting* find(std::u16string_view name) {
  for (const Setting& s : kSettings) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

bool startsWith(std::u16string_view s, std::u16string_view prefix) {
  // substr() clamps to the length of s, so a text shorter than the prefix compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

bool isAddress(std::u16string_view value, bool slashAtEnd) {
  if (value.size() > kMaxAddressChars) return false;
  std::size_t hostStart = 0;
  if (startsWith(value, u"http://")) {
    hostStart = 7;
  } else if (startsWith(value, u"https://")) {
    hostStart = 8;
  } else {
    return false;
  }
  if (hostStart >= value.size() || value[hostStart] == u'/') return false;
  for (char16_t c : value) {
    if (c <= u' ' || c == 0x7F) return false;
  }
  return !slashAtEnd || value.back() == u'/';
}

bool isToken(std::u16string_view value) {
  if (value.empty() || value.size() > kMaxTokenChars) return false;
  for (char16_t c : value) {
    const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                    (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
    if (!ok) return false;
  }
  return true;
}

bool fitsForm(const Setting& s, std::u16string_view value) {
  switch (s.form) {
    case Form::Address:
      return isAddress(value, false);
    case Form::AddressWithSlash:
      return isAddress(value, true);
    case Form::Token:
      return isToken(value);
  }
  return false;
}

// The set in force; null until the first read. Reads may overlap: of two, the one begun last is
// kept, whichever ends first.
struct InForce {
  std::atomic<std::uint64_t> reads{0};  // reads begun
  std::mutex mutex;                     // guards the two below
  std::shared_ptr<const ServiceEndpoints> endpoints;
  std::uint64_t keptRead = 0;  // which read endpoints came from
};

InForce& inForce() {
  static InForce instance;
  return instance;
}

std::u16string readSetting(const RegistryKey& key, const Setting& s) {
  std::u16string value;
  // The form is checked again on reading, because the registry may hold a value that did not come
  // through setEndpoint().
  if (key.isOpen() && SUCCEEDED(key.readString(s.valueName, value, kMaxAddressChars + 1)) &&
      fitsForm(s, value)) {
    return value;
  }
  return valueBelow(s, kLocalBase);
}

}  // namespace

ServiceEndpoints ServiceEndpoints::defaults() {
  ServiceEndpoints e;
  for (const Setting& s : kSettings) e.*s.field = valueBelow(s, kLocalBase);
  return e;
}

ServiceEndpoints ServiceEndpoints::load() {
  RegistryKey key;
  // A failed open ends with a closed key, so readSetting() gives each field its default and load()
  // itself has no failure to report.
  if (FAILED(key.open(registry::Root::CurrentUser, kSettingsKey))) key.close();
  ServiceEndpoints e;
  for (const Setting& s : kSettings) e.*s.field = readSetting(key, s);
  return e;
}

std::shared_ptr<const ServiceEndpoints> currentEndpoints() {
  {
    InForce& held = inForce();
    std::lock_guard<std::mutex> guard(held.mutex);
    if (held.endpoints) return held.endpoints;
  }
  return refreshEndpoints();
}

std::shared_ptr<const ServiceEndpoints> refreshEndpoints() {
  InForce& held = inForce();
  const std::uint64_t read = ++held.reads;
  // Read outside the lock: readers go on with the previous set meanwhile.
  auto fresh = std::make_shared<const ServiceEndpoints>(ServiceEndpoints::load());
  std::lock_guard<std::mutex> guard(held.mutex);
  if (read > held.keptRead) {
    held.endpoints = std::move(fresh);
    held.keptRead = read;
  }
  return held.endpoints;
}

std::u16string ServiceEndpoints::photoServiceDomain() const {
  const std::size_t scheme = photoWeb.find(u"://");
  return scheme == std::u16string::npos ? photoWeb : photoWeb.substr(scheme + 3);
}

HRESULT setEndpoint(std::u16string_view name, std::u16string_view value) {
  const Setting* s = find(name);
  if (!s || (!value.empty() && !fitsForm(*s, value))) return E_INVALIDARG;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, kSettingsKey))) return E_FAIL;
  HRESULT hr = S_OK;
  if (value.empty()) {
    hr = key.deleteValue(s->valueName);
    if (hr == registry::E_NOT_FOUND) hr = S_OK;
  } else {
    hr = key.writeString(s->valueName, value);
  }
  if (SUCCEEDED(hr)) refreshEndpoints();
  return hr;
}

HRESULT setServiceBase(std::u16string_view base) {
  if (base.empty() || base.back() != u'/') return E_INVALIDARG;
  for (const Setting& s : kSettings) {
    if (s.place != Place::NotAnAddress && !fitsForm(s, valueBelow(s, base))) return E_INVALIDARG;
  }
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, kSettingsKey))) return E_FAIL;
  // One transaction: a write that fails undoes the others, so no half-moved set is left.
  registry::WriteBatch batch(key);
  for (const Setting& s : kSettings) {
    if (s.place == Place::NotAnAddress) continue;
    if (FAILED(key.writeString(s.valueName, valueBelow(s, base)))) {
      batch.rollback();
      return E_FAIL;
    }
  }
  const HRESULT hr = batch.commit();
  if (SUCCEEDED(hr)) refreshEndpoints();
  return hr;
}

std::u16string endpoint(std::u16string_view name) {
  const Setting* s = find(name);
  if (!s) return {};
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, kSettingsKey))) key.close();
  return readSetting(key, *s);
}
