/*
 * Maps a fixed list of named service addresses and tokens to values under the current user's
 * settings key, with a built-in fallback for each. The kSettings table drives it: load and
 * defaults walk its rows to fill a ServiceEndpoints through member pointers, while setEndpoint and
 * endpoint look up one row by name. The same form check guards both directions, so a value is
 * tested before it is written and again when it is read. Nothing is cached here, so a
 * ServiceEndpoints loaded earlier does not see a later setEndpoint.
 */
#include "Shared/settings/ServiceEndpoints.h"

#include "Shared/settings/SettingsKey.h"

namespace {

// The limits count characters without the terminator, which is why readSetting asks for one more
// than this.
constexpr std::size_t kMaxAddressChars = 1024;
constexpr std::size_t kMaxTokenChars = 128;

enum class Form { Address, AddressWithSlash, Token };

// One row of the table: name is what callers pass, valueName is the registry value, and field is
// the member that load and defaults fill.
struct Setting {
  std::u16string_view name;
  std::u16string_view valueName;
  std::u16string_view fallback;
  Form form;
  std::u16string ServiceEndpoints::*field;
};

constexpr std::u16string_view kLocal = u"http://127.0.0.1:8180/";

// Fallbacks are used without going through fitsForm, so a new row's fallback has to be checked by
// hand against its form, including the closing slash for AddressWithSlash. A member without a row
// is filled by neither load nor defaults.
const Setting kSettings[] = {
    {u"read-api", u"ReadApiAddress", kLocal, Form::AddressWithSlash, &ServiceEndpoints::readApi},
    {u"service", u"ServiceAddress", kLocal, Form::AddressWithSlash, &ServiceEndpoints::service},
    {u"versioned-api", u"VersionedApiAddress", kLocal, Form::AddressWithSlash,
     &ServiceEndpoints::versionedApi},
    {u"photo", u"PhotoAddress", u"http://127.0.0.1:8180/photo/", Form::AddressWithSlash,
     &ServiceEndpoints::photo},
    {u"photo-web", u"PhotoWebAddress", u"http://127.0.0.1:8180/photo", Form::Address,
     &ServiceEndpoints::photoWeb},
    {u"maps", u"MapsAddress", u"http://127.0.0.1:8180/mapsvc/", Form::AddressWithSlash,
     &ServiceEndpoints::maps},
    {u"maps-key", u"MapsKey", kDefaultMapsKey, Form::Token, &ServiceEndpoints::mapsKey},
    {u"shortener", u"ShortenerAddress", u"http://127.0.0.1:8180/short/", Form::AddressWithSlash,
     &ServiceEndpoints::shortener},
    {u"shortener-login", u"ShortenerLogin", u"quorbit", Form::Token,
     &ServiceEndpoints::shortenerLogin},
    {u"shortener-key", u"ShortenerKey", kDefaultShortenerKey, Form::Token,
     &ServiceEndpoints::shortenerKey},
    {u"profile-image", u"ProfileImageAddress", u"http://127.0.0.1:8180/img/",
     Form::AddressWithSlash, &ServiceEndpoints::profileImage},
    {u"web-proxy", u"WebProxyAddress", u"http://127.0.0.1:8180/proxy/", Form::AddressWithSlash,
     &ServiceEndpoints::webProxy},
    {u"service-web", u"ServiceWebAddress", u"http://127.0.0.1:8180", Form::Address,
     &ServiceEndpoints::serviceWeb},
    {u"update-site", u"UpdateSiteAddress", kLocal, Form::AddressWithSlash,
     &ServiceEndpoints::updateSite},
    {u"menu-link", u"MenuLinkAddress", u"http://127.0.0.1:8180/s/quorbit", Form::Address,
     &ServiceEndpoints::menuLink},
};

// The match is exact and case-sensitive; the result points into the static table, so it stays
// valid and is not freed.
const Setting* find(std::u16string_view name) {
  for (const Setting& s : kSettings) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

bool startsWith(std::u16string_view s, std::u16string_view prefix) {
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
    // Spaces and control characters would break the request line that the address ends up in.
    if (c <= u' ' || c == 0x7F) return false;
  }
  // The host check has shown that value is not empty, so back() has a character to read.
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
  // Reached only if form holds a value outside the enumeration, which then fits nothing.
  return false;
}

// A closed key, a failed read and a value of the wrong form all end in the fallback, so one bad
// registry value affects its own setting and leaves the others alone.
std::u16string readSetting(const RegistryKey& key, const Setting& s) {
  std::u16string value;
  if (key.isOpen() && SUCCEEDED(key.readString(s.valueName, value, kMaxAddressChars + 1)) &&
      fitsForm(s, value)) {
    return value;
  }
  return std::u16string(s.fallback);
}

}  // namespace

ServiceEndpoints ServiceEndpoints::defaults() {
  ServiceEndpoints e;
  // The member access s.field binds before the .* operator, so this assigns to the member of e
  // that the row points at.
  for (const Setting& s : kSettings) e.*s.field = s.fallback;
  return e;
}

ServiceEndpoints ServiceEndpoints::load() {
  RegistryKey key;
  // A settings key that cannot be opened is not an error: readSetting sees the closed key and each
  // setting takes its fallback.
  if (FAILED(key.open(registry::Root::CurrentUser, kSettingsKey))) key.close();
  ServiceEndpoints e;
  for (const Setting& s : kSettings) e.*s.field = readSetting(key, s);
  return e;
}

std::u16string ServiceEndpoints::photoServiceDomain() const {
  const std::size_t scheme = photoWeb.find(u"://");
  return scheme == std::u16string::npos ? photoWeb : photoWeb.substr(scheme + 3);
}

HRESULT setEndpoint(std::u16string_view name, std::u16string_view value) {
  const Setting* s = find(name);
  // Tested before the key is created, so a refused call leaves the registry as it was. An empty
  // value skips the form check because it asks for removal, which brings the fallback back.
  if (!s || (!value.empty() && !fitsForm(*s, value))) return E_INVALIDARG;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, kSettingsKey))) return E_FAIL;
  if (value.empty()) {
    const HRESULT hr = key.deleteValue(s->valueName);
    // Removing a value that was not there reaches the wanted state, so it counts as success.
    return hr == registry::E_NOT_FOUND ? S_OK : hr;
  }
  return key.writeString(s->valueName, value);
}

std::u16string endpoint(std::u16string_view name) {
  const Setting* s = find(name);
  // An unknown name gives an empty string, with no other sign of failure.
  if (!s) return {};
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, kSettingsKey))) key.close();
  return readSetting(key, *s);
}
