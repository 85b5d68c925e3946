#include "Exe/views/PhotoService.h"

#include "Shared/settings/ServiceEndpoints.h"

PhotoSite PhotoSite::Default() {
  return {std::u16string(PhotoServiceDomain), std::u16string(PhotoWebAddress)};
}

PhotoSite PhotoSite::FromSettings() {
  std::u16string address = ServiceEndpoints::load().photoWeb;
  while (!address.empty() && address.back() == u'/') address.pop_back();
  const std::size_t scheme = address.find(u"://");
  if (scheme == std::u16string::npos || scheme + 3 >= address.size()) return Default();
  return {address.substr(scheme + 3), address};
}
