// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle's texts in the languages asked for: translated strings, menu and dialog texts, plural
// forms by each language's rules, and English wherever no catalogue answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"

namespace {

const std::string kBundle = QUORBIT_BIN_DIR "/QuorbitRes.rcc";

constexpr int kFollowers = 153;
constexpr int kCharactersLeft = 208;
constexpr int kFollow = 232;

std::string plural(int id, std::int64_t count) {
  return text::toUtf8(text::formatted(res::pluralString(id, count), {count}));
}

class Translations : public ::testing::Test {
 protected:
  void TearDown() override { res::unload(); }
};

TEST_F(Translations, EnglishWithoutLanguagesAndForAnUnknownOne) {
  for (const std::vector<std::string>& languages :
       {std::vector<std::string>{}, std::vector<std::string>{"xx_YY", "xx"}}) {
    ASSERT_TRUE(res::load(kBundle, languages));
    EXPECT_TRUE(res::languages().empty());
    EXPECT_EQ(text::toUtf8(res::string(kFollow)), "Follow");
    EXPECT_EQ(text::toUtf8(res::templateText("menus", u"Cancel")), "Cancel");
    EXPECT_EQ(plural(kFollowers, 1), "1 follower");
    EXPECT_EQ(plural(kFollowers, 0), "0 followers");
    EXPECT_EQ(plural(kCharactersLeft, 2), "2 characters left");
    // Over the limit the count is negative and takes the form of its size.
    EXPECT_EQ(plural(kCharactersLeft, -1), "-1 character left");
  }
}

TEST_F(Translations, GermanStringsMenusDialogsAndPlurals) {
  ASSERT_TRUE(res::load(kBundle, {"de_DE", "de"}));
  EXPECT_EQ(res::languages(), std::vector<std::string>{"de"});
  EXPECT_EQ(text::toUtf8(res::string(kFollow)), "Folgen");
  EXPECT_EQ(text::toUtf8(res::templateText("menus", u"Cancel")), "Abbrechen");
  EXPECT_EQ(text::toUtf8(res::templateText("dialogs", u"Password")), "Passwort");
  EXPECT_EQ(plural(kFollowers, 1), "1 Follower");
  EXPECT_EQ(plural(kFollowers, 2), "2 Follower");
  EXPECT_EQ(plural(kCharactersLeft, 1), "Noch 1 Zeichen");
  // A text no catalogue knows stays as the template wrote it.
  EXPECT_EQ(text::toUtf8(res::templateText("menus", u"Not a menu text")), "Not a menu text");
}

// French gives 0 and 1 the singular, which English and German do not.
TEST_F(Translations, FrenchPluralRules) {
  ASSERT_TRUE(res::load(kBundle, {"fr_FR", "fr"}));
  EXPECT_EQ(plural(kFollowers, 0), "0 abonné");
  EXPECT_EQ(plural(kFollowers, 1), "1 abonné");
  EXPECT_EQ(plural(kFollowers, 2), "2 abonnés");
  EXPECT_EQ(plural(kFollowers, 1000001), "1000001 abonnés");
}

// The first language with a catalogue wins; one without a catalogue is passed over.
TEST_F(Translations, FirstLanguageWithACatalogue) {
  ASSERT_TRUE(res::load(kBundle, {"xx", "fr", "de"}));
  EXPECT_EQ(res::languages(), (std::vector<std::string>{"fr", "de"}));
  EXPECT_EQ(text::toUtf8(res::string(kFollow)), "Suivre");
}

}  // namespace
