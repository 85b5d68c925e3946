// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/service/ServiceAddress.h"

#include <string>

#include "Shared/service/ServiceEndpoints.h"

HRESULT StoreServiceAddress(std::u16string_view base) {
  std::u16string root(base);
  if (root.empty()) return E_INVALIDARG;
  if (root.back() != u'/') root.push_back(u'/');
  return setServiceBase(root);
}
