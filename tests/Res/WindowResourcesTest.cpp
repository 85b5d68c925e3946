// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog templates, soft-key menu bars and accelerator table of the bundle, checked against the
// control and command ids the windows that use them look up.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/res/Resources.h"

namespace {

// The directory macro must expand to a string literal, because the compiler joins it to the file
// name that follows.
const char kBundle[] = QUORBIT_BIN_DIR "/QuorbitRes.rcc";
constexpr int kScreenWidth = 240;
constexpr int kMenuKeyCommand = 599;  // the Menu key of a bar; it only opens the pop-up

// A control that the window looks up by id. The kind is compared as exact text with the template's
// "kind" field.
struct ControlCase {
  int id;
  const char* kind;
};

// The controls listed are a minimum: a template may hold others without failing, unless their id
// is also in madeAtRunTime.
struct DialogCase {
  int id;
  std::vector<ControlCase> controls;
  // Controls the dialog creates itself; a template control with the same id would collide.
  std::set<int> madeAtRunTime;
};

const std::vector<DialogCase> kDialogs = {
    {450, {{620, "label"}, {621, "label"}, {650, "edit"}, {655, "checkbox"}}, {}},
    {451, {{620, "picture"}, {621, "label"}, {622, "label"}, {623, "label"}}, {660}},
    {452, {{620, "label"}, {621, "label"}, {622, "label"}, {651, "edit"}, {652, "edit"}}, {}},
    {453,
     {{620, "picture"},
      {621, "label"},
      {622, "label"},
      {623, "label"},
      {624, "label"},
      {651, "label"},
      {655, "label"},
      {673, "label"}},
     {}},
    {454, {{620, "label"}, {621, "label"}, {651, "edit"}}, {}},
    {455, {{650, "listview"}}, {}},
    {456,
     {{620, "label"}, {621, "label"}, {622, "label"}, {674, "checkbox"}},
     {657, 658, 659, 662, 663, 664}},
    {457, {{620, "label"}, {665, "checkbox"}, {667, "checkbox"}, {672, "checkbox"}}, {661, 662}},
    {458,
     {{620, "label"}, {621, "label"}, {656, "checkbox"}, {671, "checkbox"}},
     {668, 670, 662, 663}},
    {459, {{620, "label"}, {621, "label"}, {622, "label"}, {650, "edit"}}, {}},
    {460, {}, {660}},
    {461, {{620, "label"}, {621, "label"}, {650, "edit"}}, {}},
    {462, {{620, "label"}, {621, "label"}, {622, "label"}}, {}},
    {463, {{620, "label"}, {621, "label"}, {622, "label"}, {623, "label"}, {624, "label"}}, {}},
    {464, {{650, "edit"}}, {}},
    {465, {{620, "label"}, {621, "label"}}, {675, 662}},
    {466, {{650, "listview"}}, {}},
    {467, {{620, "label"}, {651, "edit"}, {650, "listview"}}, {}},
    {468, {{620, "label"}, {621, "label"}, {651, "edit"}}, {}},
    {469, {{650, "listview"}}, {}},
};

// The three sets together are the full list of what a bar may send. Soft keys must sit on one of
// the two keys themselves, commands may sit on a key or at any menu depth, and closers are allowed
// but not required.
struct BarCase {
  int id;
  std::set<int> softKeys;  // keys whose label or state the window sets by command id
  std::set<int> commands;  // commands the window acts on that the bar must offer
  std::set<int> closers;   // OK and Cancel, where the window also takes them
};

const std::vector<BarCase> kBars = {
    {401,
     {502},
     {500, 501, 503, 504, 505, 506, 507, 509, 510, 511, 512, 513, 515, 521, 523, 531, 540, 545,
      560, 561, 562, 563, 564},
     {}},
    {402, {}, {1, 2}, {}},
    {403, {1}, {2}, {}},
    {404, {502}, {2, 516, 525, 530}, {}},
    {405, {}, {502, 510, 515, 519, 520, 522, 524, 526, 536, 552}, {1, 2}},
    {406, {}, {502, 514, 515, 516, 526, 528, 532, 533, 550, 551}, {1, 2}},
    {407, {1}, {2}, {}},
    {408, {}, {2}, {1}},
    {409, {1000}, {2}, {}},
    {410, {1000, 2}, {}, {}},
    // Direct messages cannot be retweeted or marked as favorites.
    {411, {}, {502, 510, 515, 524, 526}, {1, 2}},
    {412, {}, {512, 524}, {1, 2}},
    {413, {1000}, {}, {1, 2}},
    {414, {1}, {}, {}},
    {415, {534}, {546}, {1, 2}},
    {416, {502, 2}, {}, {}},
    // The outbox: Send now on the key and in the menu beside Edit and Delete.
    {417, {541}, {542, 543}, {2}},
    {418, {}, {553, 554, 555}, {2}},
    {419, {}, {2, 521, 565, 566, 567, 568}, {1}},
    // The group list: Open on the key and in the menu, beside typing a name.
    {420, {1}, {569, 2}, {}},
};

// Commands of the main window that act; the others (508, 514, 516 to 520, 522, 524 to 530) do
// nothing there.
const std::set<int> kMainWindowCommands = {500, 501, 502, 503, 504, 505, 506, 507, 509,
                                           510, 511, 512, 513, 515, 521, 523, 531, 540};

// Reads one JSON entry of the loaded bundle. A missing, empty or malformed entry, or one whose top
// level is not an object, is recorded as a non-fatal failure and gives an empty object. ASSERT
// macros cannot be used here since they return void, so callers go on with an object that has no
// fields.
QJsonObject readEntry(const std::string& name) {
  std::string_view bytes = res::bytes(name);
  if (bytes.empty()) {
    ADD_FAILURE() << name << " is not in the bundle";
    return {};
  }
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(
      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    ADD_FAILURE() << name << ": " << error.errorString().toStdString();
    return {};
  }
  return document.object();
}

std::string dialogName(int id) { return "dialogs/" + std::to_string(id) + ".json"; }
std::string barName(int id) { return "menus/" + std::to_string(id) + ".json"; }

// The ids of every template or menu the bundle holds (they are numbered in the 400s), so that a
// new one is checked as soon as it exists, without a range to keep up to date.
template <typename Name>
std::vector<int> bundleIds(Name name) {
  std::vector<int> ids;
  for (int id = 400; id < 500; ++id) {
    if (!res::bytes(name(id)).empty()) ids.push_back(id);
  }
  return ids;
}

// Calls visit for the two keys and every menu item below them, sub-menus included.
template <typename Visit>
void walkMenu(const QJsonArray& items, Visit& visit) {
  // Each item is visited before its own sub-menu. The visitor is passed on by reference, so one
  // visitor sees the whole tree and keeps what it gathered.
  for (const QJsonValue& value : items) {
    QJsonObject item = value.toObject();
    visit(item, false);
    if (item.contains("menu")) walkMenu(item["menu"].toArray(), visit);
  }
}

// The flag given to visit is true for the left and right keys and false for everything in their
// menus. A bar may lack either side; that side is skipped without a failure.
template <typename Visit>
void walkBar(const QJsonObject& bar, Visit visit) {
  for (const char* side : {"left", "right"}) {
    if (!bar.contains(side)) continue;
    QJsonObject key = bar[side].toObject();
    visit(key, true);
    if (key.contains("menu")) walkMenu(key["menu"].toArray(), visit);
  }
}

// A string id counts as a label by its presence alone. Without one the text field must be a
// non-empty string; a missing field reads as an empty string and gives false.
bool hasLabel(const QJsonObject& object, const char* textField, const char* stringField) {
  if (object.contains(stringField)) return true;  // checked against the table separately
  return !object[textField].toString().isEmpty();
}

// The bundle is loaded afresh for each test. A failed load is fatal in SetUp, so the test body
// does not run against missing resources.
class WindowResources : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(res::load(kBundle)); }
  void TearDown() override { res::unload(); }
};

TEST_F(WindowResources, DialogsCarryTheControlsTheirWindowsUse) {
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialogName(dialog.id));
    QJsonObject templ = readEntry(dialogName(dialog.id));
    ASSERT_TRUE(templ["controls"].isArray());
    std::map<int, QString> kinds;
    for (const QJsonValue& value : templ["controls"].toArray()) {
      QJsonObject control = value.toObject();
      int id = control["id"].toInt();
      // A missing or non-numeric id reads as 0, so controls that no window looks up may share it.
      // Only positive ids have to be unique.
      if (id > 0) {
        EXPECT_TRUE(kinds.emplace(id, control["kind"].toString()).second)
            << "id " << id << " twice";
      }
    }
    for (const ControlCase& want : dialog.controls) {
      auto found = kinds.find(want.id);
      // This has to be fatal, because the next line dereferences the iterator.
      ASSERT_NE(found, kinds.end()) << "no control " << want.id;
      EXPECT_EQ(found->second.toStdString(), want.kind) << "control " << want.id;
    }
    for (int id : dialog.madeAtRunTime) EXPECT_EQ(kinds.count(id), 0u) << "control " << id;
  }
}

TEST_F(WindowResources, TheWalksReachEveryTemplateAndBarTheWindowsUse) {
  const std::vector<int> dialogs = bundleIds(dialogName);
  const std::vector<int> bars = bundleIds(barName);
  for (const DialogCase& dialog : kDialogs) {
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), dialog.id), dialogs.end()) << dialog.id;
  }
  for (const BarCase& bar : kBars) {
    EXPECT_NE(std::find(bars.begin(), bars.end(), bar.id), bars.end()) << bar.id;
  }
}

TEST_F(WindowResources, ControlsFitTheNarrowScreen) {
  for (int id : bundleIds(dialogName)) {
    SCOPED_TRACE(dialogName(id));
    QJsonObject templ = readEntry(dialogName(id));
    QJsonArray size = templ["size"].toArray();
    ASSERT_EQ(size.size(), 2);
    EXPECT_EQ(size[0].toInt(), kScreenWidth);
    int height = size[1].toInt();
    EXPECT_GT(height, 0);
    for (const QJsonValue& value : templ["controls"].toArray()) {
      QJsonObject control = value.toObject();
      QJsonArray rect = control["rect"].toArray();
      SCOPED_TRACE("control " + std::to_string(control["id"].toInt()));
      ASSERT_EQ(rect.size(), 4);
      int x = rect[0].toInt(-1), y = rect[1].toInt(-1), w = rect[2].toInt(), h = rect[3].toInt();
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      EXPECT_LE(x + w, kScreenWidth);
      EXPECT_LE(y + h, height);
    }
  }
}

TEST_F(WindowResources, StatusViewHeaderEndsAboveTheTextView) {
  // The status text view is placed at y 70; the header controls must not reach under it.
  QJsonObject templ = readEntry(dialogName(451));
  for (const QJsonValue& value : templ["controls"].toArray()) {
    QJsonArray rect = value.toObject()["rect"].toArray();
    EXPECT_LE(rect[1].toInt() + rect[3].toInt(), 70)
        << "control " << value.toObject()["id"].toInt();
  }
}

TEST_F(WindowResources, SignInPasswordIsNotShown) {
  QJsonObject templ = readEntry(dialogName(452));
  // Starting from false makes the test fail as well when control 652 is missing or its style is
  // not an array.
  bool hidden = false;
  for (const QJsonValue& value : templ["controls"].toArray()) {
    QJsonObject control = value.toObject();
    if (control["id"].toInt() == 652) hidden = control["style"].toArray().contains("password");
  }
  EXPECT_TRUE(hidden);
}

// Checks both directions: the bar offers what the window needs, and it offers nothing that the
// window would ignore.
TEST_F(WindowResources, MenuBarsCarryTheCommandsTheirWindowsHandle) {
  for (const BarCase& want : kBars) {
    SCOPED_TRACE(barName(want.id));
    QJsonObject bar = readEntry(barName(want.id));
    std::set<int> keys, all;
    walkBar(bar, [&](const QJsonObject& item, bool isKey) {
      // Entries without a command, such as separators, have nothing to check.
      if (!item.contains("command")) return;
      int command = item["command"].toInt();
      // A key that opens a pop-up must send the Menu command and is kept out of both sets, so 599
      // need not be listed in kBars. The return leaves only this call; walkBar still goes on to
      // the items of the pop-up.
      if (isKey && item.contains("menu")) {
        EXPECT_EQ(command, kMenuKeyCommand);
        return;
      }
      if (isKey) keys.insert(command);
      all.insert(command);
    });
    // A command found only inside a pop-up is in "all" but not in "keys", so it fails as a soft
    // key.
    for (int command : want.softKeys) EXPECT_EQ(keys.count(command), 1u) << "soft key " << command;
    for (int command : want.commands) EXPECT_EQ(all.count(command), 1u) << "command " << command;
    for (int command : all) {
      bool handled = want.softKeys.count(command) || want.commands.count(command) ||
                     want.closers.count(command);
      EXPECT_TRUE(handled) << "command " << command << " does nothing in this window";
    }
  }
}

TEST_F(WindowResources, MainViewItemsSitInTheMenuKeysOwnPopUp) {
  // The four views, radio-checked as the list shows them, are one press away: items of the Menu
  // key's pop-up itself, not of a sub-menu.
  QJsonArray menu = readEntry(barName(401))["right"].toObject()["menu"].toArray();
  std::set<int> commands;
  // Sub-menus are deliberately not entered, so a view moved into one is missing from the set.
  // Items without a command add 0, which matches no view.
  for (const QJsonValue& item : menu) commands.insert(item.toObject()["command"].toInt());
  for (int view : {504, 505, 506, 507}) EXPECT_EQ(commands.count(view), 1u) << "view " << view;
}

TEST_F(WindowResources, EveryTextIsGivenAndEveryStringIdExists) {
  auto checkString = [](const QJsonObject& object, const char* field) {
    if (!object.contains(field)) return;
    int id = object[field].toInt();
    EXPECT_NE(std::u16string(res::string(id)), u"") << field << " " << id << " is not a string";
  };
  for (int id : bundleIds(dialogName)) {
    SCOPED_TRACE(dialogName(id));
    QJsonObject templ = readEntry(dialogName(id));
    EXPECT_TRUE(hasLabel(templ, "title", "titleString"));
    checkString(templ, "titleString");
    for (const QJsonValue& value : templ["controls"].toArray())
      checkString(value.toObject(), "string");
  }
  for (int id : bundleIds(barName)) {
    SCOPED_TRACE(barName(id));
    walkBar(readEntry(barName(id)), [&](const QJsonObject& item, bool) {
      if (item["separator"].toBool()) return;
      EXPECT_TRUE(hasLabel(item, "text", "string")) << "command " << item["command"].toInt();
      checkString(item, "string");
    });
  }
}

TEST_F(WindowResources, AcceleratorsSendMainWindowCommandsFromItsMenu) {
  QJsonObject table = readEntry("accelerators/400.json");
  std::set<int> onMenu;
  walkBar(readEntry(barName(401)),
          [&](const QJsonObject& item, bool) { onMenu.insert(item["command"].toInt()); });
  // Any number of modifiers, then one key: a capital letter, digit or comma, a function key, or a
  // capitalised word. "Ctrl+R", "F12" and "Delete" match; "ctrl+r" does not.
  const QRegularExpression keyForm("^((Ctrl|Shift|Alt)\\+)*([A-Z0-9,]|F[1-9][0-2]?|[A-Z][a-z]+)$");
  std::set<QString> keys;
  // With an empty table the loop below would check nothing and the test would pass.
  ASSERT_FALSE(table["accelerators"].toArray().isEmpty());
  for (const QJsonValue& value : table["accelerators"].toArray()) {
    QJsonObject entry = value.toObject();
    QString key = entry["keys"].toString();
    int command = entry["command"].toInt();
    SCOPED_TRACE(key.toStdString());
    EXPECT_TRUE(keyForm.match(key).hasMatch());
    EXPECT_TRUE(keys.insert(key).second) << "bound twice";
    // Being on the menu is not enough: the bar's Menu key puts 599 into onMenu, but a shortcut
    // bound to it fails here.
    EXPECT_EQ(kMainWindowCommands.count(command), 1u) << "command " << command;
    // A key must not reach a command the menu cannot, where the menu greys what is unsafe.
    EXPECT_EQ(onMenu.count(command), 1u) << "command " << command;
  }
}

}  // namespace
