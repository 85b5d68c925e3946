// The binding against the real libutils.so beside this program: the write entries reach the
// service with the caller's credentials and report its answer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "Exe/shell/UtilsBinding.h"
#include "Shared/settings/ServiceEndpoints.h"
#include "tests/Utils/api/RecordingServer.h"

namespace {

namespace fs = std::filesystem;

// The library reads its service address from the user's settings store: a fresh one here.
class BindingReal : public ::testing::Test {
 protected:
  BindingReal() {
    std::string pattern = (fs::temp_directory_path() / "quorbit-binding-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs the string's own
    // writable storage, and the string is copied only afterwards.
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
    // Set before the endpoint is stored, so the address goes into the temporary folder. The server
    // is a member and already exists here, so its base address is available.
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    EXPECT_EQ(setEndpoint(u"service", server_.base()), S_OK);
  }
  ~BindingReal() override {
    std::error_code ignored;
    // The overload with an error code reports a failed removal without throwing, which matters in
    // a destructor.
    fs::remove_all(folder_, ignored);
  }

  std::string folder_;
  api_test::RecordingServer server_;
};

TEST_F(BindingReal, WriteEntriesThroughTheLibrary) {
  EXPECT_EQ(UtilsBinding::SetFavorite(u"alice", u"pw-2", u"77", 1), S_OK);
  EXPECT_EQ(UtilsBinding::SetFriendship(u"alice", u"pw-2", u"bob", 0), S_OK);
  EXPECT_EQ(UtilsBinding::DestroyStatus(u"alice", u"pw-2", u"78"), S_OK);
  EXPECT_EQ(UtilsBinding::DestroyDirectMessage(u"alice", u"pw-2", u"79"), S_OK);
  // Later requests are answered with 401 but still recorded, which is why the refused SetFavorite
  // counts as the fifth request.
  server_.answer(401);
  EXPECT_EQ(UtilsBinding::SetFavorite(u"alice", u"pw-2", u"77", 0), E_ACCESSDENIED);
  EXPECT_EQ(UtilsBinding::DestroyStatus(nullptr, u"pw-2", u"78"), E_INVALIDARG);
  EXPECT_EQ(UtilsBinding::OpenLink(nullptr, 0), E_INVALIDARG);

  const auto requests = server_.requests();
  // Seven calls give five requests, since the two with a null argument send nothing. The check
  // stops the test on a mismatch, because the loop below uses the same index for the five expected
  // rows.
  ASSERT_EQ(requests.size(), 5u);
  // The last argument picks the path: SetFavorite with 1 goes to create and with 0 to destroy, as
  // does SetFriendship with 0.
  const char* expected[][2] = {{"POST", "/favorites/create/77.xml"},
                               {"POST", "/friendships/destroy.xml?id=bob"},
                               {"DELETE", "/statuses/destroy/78.xml"},
                               {"DELETE", "/direct_messages/destroy/79.xml"},
                               {"POST", "/favorites/destroy/77.xml"}};
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].method, expected[i][0]);
    EXPECT_EQ(requests[i].target, expected[i][1]);
    EXPECT_TRUE(requests[i].authorization == "Basic YWxpY2U6cHctMg==");  // alice:pw-2
  }
}

}  // namespace
