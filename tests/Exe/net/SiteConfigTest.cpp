// SPDX-License-Identifier: GPL-3.0-or-later
// The text limit and uploads of a server's site configuration: read from a real server's answer
// and from the local service, and handed to the program when a sign-in is accepted.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "Exe/net/ServiceClient.h"
#include "Exe/net/SiteConfig.h"
#include "Platform/base/Text.h"
#include "tests/Service/ServiceHarness.h"

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(QUORBIT_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SiteConfig, TheLimitIsTheNumberInSiteTextlimitOnly) {
  const std::string real = fixture("peer/statusnet_config.xml");
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(ParseSiteTextLimit(real), 140);

  struct Case {
    const char* name;
    std::string document;
    std::optional<std::int32_t> limit;
  };
  const auto site = [](const std::string& inner) {
    return "<?xml version=\"1.0\"?><config><site>" + inner + "</site></config>";
  };
  const Case cases[] = {
      {"a larger limit", site("<textlimit>1000</textlimit>"), 1000},
      {"none", site("<textlimit>0</textlimit>"), 0},
      {"spaces around", site("<textlimit>\n  500 </textlimit>"), 500},
      {"empty", site("<textlimit></textlimit>"), std::nullopt},
      {"not a number", site("<textlimit>lots</textlimit>"), std::nullopt},
      {"negative", site("<textlimit>-1</textlimit>"), std::nullopt},
      {"beyond any server", site("<textlimit>99999999999</textlimit>"), std::nullopt},
      {"elsewhere only", "<config><notice><textlimit>5</textlimit></notice><site></site></config>",
       std::nullopt},
      {"the first counts", site("<textlimit>300</textlimit><textlimit>7</textlimit>"), 300},
      {"not well-formed", "<config><site><textlimit>300</textlimit></site>", std::nullopt},
      {"an error answer", "<hash><error>Not found.</error></hash>", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSiteTextLimit(c.document), c.limit) << c.name;
  }
}

TEST(SiteConfig, UploadsAreOnOnlyWhereAttachmentsUploadsSaysTrue) {
  EXPECT_TRUE(ParseSiteUploads(fixture("peer/extras/statusnet_config.xml")));
  const struct {
    const char* document;
    bool uploads;
  } cases[] = {
      {"<config><attachments><uploads>false</uploads></attachments></config>", false},
      {"<config><attachments></attachments></config>", false},
      {"<config><site><uploads>true</uploads></site></config>", false},
      {"<config><attachments><uploads>true</uploads></attachments>", false},  // cut short
      {"<hash><error>Not found.</error></hash>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSiteUploads(c.document), c.uploads) << c.document;
}

// Records what the client hands over once the first load with the credentials was accepted.
class LearningHooks : public ServiceClientHooks {
 public:
  explicit LearningHooks(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }
  void textLimitLearned(std::u16string_view userName, std::optional<std::int32_t> limit) override {
    ++calls;
    user = userName;
    learned = limit;
  }
  void uploadsLearned(std::u16string_view, bool serverUploads) override { uploads = serverUploads; }

  int calls = 0;
  std::u16string user;
  std::optional<std::int32_t> learned;
  std::optional<bool> uploads;

 private:
  std::u16string base_;
};

TEST(SiteConfig, AnAcceptedSignInLearnsTheServersLimitOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::optional<std::int32_t> learned;
    bool uploads;
  };
  const Case cases[] = {
      {"gnusocial, 200", {"--dialect", "gnusocial", "--text-limit", "200"}, 200, true},
      {"gnusocial, none", {"--dialect", "gnusocial", "--text-limit", "0"}, 0, true},
      {"2010, no configuration", {}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quorbit::service::test::ServiceProcess service(c.options);
    ASSERT_TRUE(service.running());
    LearningHooks hooks(text::fromUtf8(service.url("")));
    ServiceClient client;
    client.setHooks(&hooks);
    ASSERT_EQ(client.setCredentials(u"demo", text::fromUtf8(service.password())), S_OK);
    EXPECT_EQ(client.afterLoad(S_OK), S_OK);
    EXPECT_EQ(client.afterLoad(S_OK), S_OK);  // the sign-in is confirmed: not asked again
    EXPECT_EQ(hooks.calls, 1);
    EXPECT_EQ(hooks.user, u"demo");
    EXPECT_EQ(hooks.learned, c.learned);
    EXPECT_EQ(hooks.uploads, c.uploads);
    client.destroy();
  }
}

}  // namespace
