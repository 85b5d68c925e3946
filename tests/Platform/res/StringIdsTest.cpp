// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle's string table against what the program asks of it: every id the program uses exists,
// has a text, and a format string takes exactly the arguments its caller passes, in that order.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/res/StringTable.h"

namespace {

// Every string the program uses that takes no arguments.
const int kPlainIds[] = {
    150,  151,  152,  162,                                // names, compose, delete
    170,  171,  172,  173, 174, 175,                      // refresh intervals
    206,  207,                                            // favorites
    212,  213,  214,  215, 216, 217, 218, 219, 220, 221,  // text sizes, colour schemes
    222,  223,  225,  226, 227, 228, 229, 230, 232, 233, 234, 235, 236,  // texts, messages, menus
    240,  241,  242,  243, 244, 245, 250, 251, 252, 253, 254, 255,  // options, soft keys, titles
    260,  261,  262,  263, 265,                                     // refresh failures
    300,  301,  302,  303, 304,                                     // hints
    310,  311,  312,  313, 317, 318, 319, 320, 321,                 // items per request, keys
    330,  331,  332,  333, 337, 338, 339, 340,                      // start view, retweet styles
    1041, 1042, 1043,                                               // status view, sharing
};

// Profiles and user lists: a command not available yet, an empty friends or followers page.
const int kUserViewIds[] = {1060, 1061};

// Options and About: a link that cannot be opened, the missing option pages, the box's links.
const int kOptionsIds[] = {1080, 1081, 1082, 1083};

// Conversations: the title and menu item, the line of a thread that breaks off.
const int kConversationIds[] = {1090, 1091};

// Reading: the updating and older-page lines, mark all as read, a user list's previous page.
const int kReadingIds[] = {1130, 1131, 1134, 1135};
// Loading: a timeline answer too large to show.
const int kLoadingIds[] = {1270};
// Browse: the timelines a server may not have, their titles, prompts and menu items.
const int kBrowseIds[] = {1170, 1171, 1172, 1173, 1174, 1175, 1176, 1177, 1178, 1179,
                          1182, 1183, 1184, 1185, 1187, 1188, 1189, 1190, 1191, 1194,
                          1195, 1196, 1197, 1198, 1199, 1201};  // and the group list

// Writing: a send refused for the credentials, refused pictures, the picture chooser, keeping a
// draft.
const int kWritingIds[] = {1020, 1021, 1022, 1024, 1025, 1026};

// The outbox: the queued notice, the dialog's title, empty text, menu and questions.
const int kOutboxIds[] = {1110, 1113, 1114, 1117, 1118, 1119, 1120, 1121, 1122};
// About and Tell a friend: what the program is, on a computer and on a phone.
const int kAboutIds[] = {1230, 1231, 1232};
// Mutes, blocks and alerts by kind: the block that a server cannot do, the status view's and the
// Muted page's texts, the alert switches.
const int kMuteIds[] = {1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156,
                        1160, 1161, 1162, 1163, 1164, 1165, 1166, 1167};
// The picture viewer's sizes: fit to the window, actual size.
const int kViewerIds[] = {1210, 1211};

// Strings from 1000 on: notices of commands and of the library's dialogs.
const int kNoticeIds[] = {
    1000,  // not available yet
};

// Every format string: the argument kinds its caller passes, in order ('d' an integer, 's' a text).
const std::map<int, std::string> kFormats = {
    {153, "d"},  {154, "dd"},  {155, "d"},  {156, "d"},  {157, "d"},  {158, "s"},  {159, "s"},
    {160, "s"},  {161, "s"},   {197, "s"},  {198, "s"},  {199, "s"},  {200, "s"},  {201, "s"},
    {202, "s"},  {203, "s"},   {204, "ss"}, {205, "ss"}, {208, "d"},  {238, "ss"}, {239, "s"},
    {256, "s"},  {264, "ss"},  {335, "s"},  {336, "s"},  {1070, "d"}, {1071, "d"}, {1072, "d"},
    {1100, "s"}, {1101, "ss"},  // what the server said when it refused a request
    {1240, ""}, {1241, "sssss"}, {1242, ""}, {1243, "s"}, {1244, "s"}, {1245, "s"}, {1246, ""},
    {1247, "ss"}, {1248, "ss"},  // server certificates, and the server of each account
    {1095, "s"},                // the settings file was set aside
    {1112, "d"}, {1115, "ss"}, {1116, "ss"},  // the outbox's count and rows
    {1132, "sss"}, {1133, "sd"},  // the main window's title, a timeline's unread count
    {1140, "d"},  {1141, "s"},  {1142, "s"},  {1143, "s"},  {1144, "s"},  // mutes and blocks
    {1145, "s"},  {1146, "s"},  {1147, "s"},  {1148, "s"},  {1157, "ss"}, {1158, "s"},
    {1159, "s"},
    {1180, "s"}, {1181, "s"},  {1186, "d"},  // browse titles, a full menu
    {1192, "s"}, {1193, "s"},  {1200, "ss"},  // joined, left, a row of the group list
};

std::map<int, std::string> expectedStrings() {
  std::map<int, std::string> all = kFormats;
  for (int id : kPlainIds) all.emplace(id, "");
  for (int id : kUserViewIds) all.emplace(id, "");
  for (int id : kNoticeIds) all.emplace(id, "");
  for (int id : kOptionsIds) all.emplace(id, "");
  for (int id : kWritingIds) all.emplace(id, "");
  for (int id : kConversationIds) all.emplace(id, "");
  for (int id : kOutboxIds) all.emplace(id, "");
  for (int id : kReadingIds) all.emplace(id, "");
  for (int id : kAboutIds) all.emplace(id, "");
  for (int id : kMuteIds) all.emplace(id, "");
  for (int id : kLoadingIds) all.emplace(id, "");
  for (int id : kBrowseIds) all.emplace(id, "");
  for (int id : kViewerIds) all.emplace(id, "");
  return all;
}

// The placeholders of a text as a kind sequence; any other use of '%' than "%%", "%d" and "%s"
// shows up as '?', so that a stray percent sign cannot pass as plain text.
std::string placeholders(std::u16string_view s) {
  std::string kinds;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'%') continue;
    const char16_t next = i + 1 < s.size() ? s[i + 1] : u'\0';
    if (next == u'%') {
      ++i;
    } else if (next == u'd' || next == u's') {
      kinds.push_back(static_cast<char>(next));
      ++i;
    } else {
      kinds.push_back('?');
    }
  }
  return kinds;
}

class StringIds : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(res::loadBesideProgram()); }
  void TearDown() override { res::unload(); }
};

TEST_F(StringIds, EveryUsedIdHasATextWithItsPlaceholders) {
  for (const auto& [id, kinds] : expectedStrings()) {
    const std::u16string_view text = res::string(id);
    EXPECT_FALSE(text.empty()) << "string " << id << " is missing";
    EXPECT_EQ(placeholders(text), kinds) << "string " << id;
  }
}

// A string the program never asks for is either a typo'd id or a caller this table lacks.
TEST_F(StringIds, BundleHoldsNoOtherStrings) {
  res::StringMap table;
  ASSERT_TRUE(res::parseStringTable(res::bytes("strings.txt"), table));
  const auto expected = expectedStrings();
  for (const auto& [id, text] : table) {
    EXPECT_TRUE(expected.count(id)) << "string " << id << " is not used";
  }
}

// The location post shortens this link and posts it, so it must be a whole address of its own.
TEST_F(StringIds, MapLinkIsAnAbsoluteAddress) {
  const std::u16string link = text::formatted(res::string(336), {u"52.520008,13.404954"});
  EXPECT_EQ(link.rfind(u"http://", 0), 0u) << text::toUtf8(link);
  EXPECT_TRUE(text::contains(link, u"52.520008,13.404954"));
}

}  // namespace
