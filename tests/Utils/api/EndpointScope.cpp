// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Utils/api/EndpointScope.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "Platform/registry/UserStore.h"
#include "Shared/service/ServiceEndpoints.h"

namespace api_test {

EndpointScope::EndpointScope(std::initializer_list<Setting> settings) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorbit-api-XXXXXX").string();
  folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
  EXPECT_FALSE(folder_.empty());
  registry::useStoreAt(folder_ + "/registry.db");
  // The fresh store's addresses are in force, also when no setting is stored in it.
  refreshEndpoints();
  for (const Setting& s : settings) EXPECT_EQ(setEndpoint(s.first, s.second), S_OK);
}

EndpointScope::~EndpointScope() {
  registry::useDefaultStore();
  refreshEndpoints();
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace api_test
