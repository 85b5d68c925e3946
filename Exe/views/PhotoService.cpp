// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/PhotoService.h"

#include "Shared/service/ServiceEndpoints.h"

PhotoSite PhotoSite::Default() {
  const ServiceEndpoints defaults = ServiceEndpoints::defaults();
  return {defaults.photoServiceDomain(), defaults.photoWeb};
}

PhotoSite PhotoSite::FromSettings() {
  std::u16string address = currentEndpoints()->photoWeb;
  while (!address.empty() && address.back() == u'/') address.pop_back();
  const std::size_t scheme = address.find(u"://");
  if (scheme == std::u16string::npos || scheme + 3 >= address.size()) return Default();
  return {address.substr(scheme + 3), address};
}
