// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the layer's controls, read through Qt's accessibility interfaces
// of the widgets behind the window handles (the same interfaces Qt bridges to AT-SPI).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/WindowRecord.h"

namespace {

using namespace ui::listview;

// A list's owner that words each row by its item data; rows with data 0 get no words from it.
struct Owner {
  std::vector<std::pair<int, int>> notices;  // code, item
};
Owner* owner = nullptr;

LResult ownerProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MeasureItemRecord*>(lParam)->itemHeight = 20;
    return 1;
  }
  if (message != WM_NOTIFY) return ui::defaultWindowProc(window, message, wParam, lParam);
  const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
  if (header->code == LVN_GETACCESSIBLETEXT) {
    auto* request = reinterpret_cast<ListTextRequest*>(lParam);
    if (request->itemData) request->text = u"status " + std::u16string(1, u'0' + request->itemData);
  } else if (header->code != LVN_ITEMCHANGED && header->code != LVN_ENDSCROLL) {
    owner->notices.emplace_back(header->code, reinterpret_cast<const ListNotify*>(lParam)->item);
  }
  return 0;
}

QAccessibleInterface* accessibleOf(WindowHandle window) {
  return QAccessible::queryAccessibleInterface(window->widget.data());
}

QString nameOf(QAccessibleInterface* object) {
  return object ? object->text(QAccessible::Name) : QStringLiteral("<none>");
}

class AccessibilityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
    ASSERT_TRUE(ui::initialize());
  }
  void SetUp() override {
    owner = &state;
    window = ui::createWindow(u"test", ownerProcedure, nullptr);
    ASSERT_NE(window, nullptr);
    list = ui::createControl(window, ui::ControlKind::ListView, 650, Rect{0, 0, 200, 100}, 0);
    for (int i = 0; i < 3; ++i) insertItem(list, i, u"label " + std::u16string(1, u'a' + i), i);
  }
  void TearDown() override {
    ui::setModalHook({});
    if (ui::isWindow(window)) ui::destroyWindow(window);
    ui::testing::processEvents();
  }
  std::vector<QString> rowNames() {
    std::vector<QString> names;
    QAccessibleInterface* view = accessibleOf(list);
    for (int i = 0; i < view->childCount(); ++i) names.push_back(nameOf(view->child(i)));
    return names;
  }
  Owner state;
  WindowHandle window = nullptr;
  WindowHandle list = nullptr;
};

TEST_F(AccessibilityTest, ListRowsAreChildrenInTheOwnersWords) {
  QAccessibleInterface* view = accessibleOf(list);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->role(), QAccessible::List);
  ASSERT_EQ(view->childCount(), 3);
  // Row 0 gets no words from its owner and reads its label.
  EXPECT_EQ(rowNames(), (std::vector<QString>{"label a", "status 1", "status 2"}));
  QAccessibleInterface* last = view->child(2);
  EXPECT_EQ(last->role(), QAccessible::ListItem);
  EXPECT_EQ(last->parent(), view);
  EXPECT_EQ(view->indexOfChild(last), 2);
  EXPECT_EQ(view->child(2), last) << "a row keeps its interface while it stays";
}

// A reader that holds a row keeps the same row as rows come and go around it.
TEST_F(AccessibilityTest, RowsFollowInsertionsAndRemovals) {
  QAccessibleInterface* view = accessibleOf(list);
  QAccessibleInterface* last = view->child(2);
  insertItem(list, 0, u"new", 7);
  EXPECT_EQ(view->indexOfChild(last), 3);
  EXPECT_EQ(nameOf(last), "status 2");
  deleteItem(list, 1);
  EXPECT_EQ(view->indexOfChild(last), 2);
  EXPECT_EQ(rowNames(), (std::vector<QString>{"status 7", "status 1", "status 2"}));
  deleteAllItems(list);
  EXPECT_EQ(view->childCount(), 0);
  EXPECT_FALSE(last == view->child(0));
}

// A row inserted where a held row was moves that row and those after it, not those before.
TEST_F(AccessibilityTest, RowsHeldAroundAnInsertionKeepTheirRows) {
  QAccessibleInterface* view = accessibleOf(list);
  std::vector<QAccessibleInterface*> held{view->child(0), view->child(1), view->child(2)};
  insertItem(list, 1, u"new", 7);
  insertItem(list, 4, u"end", 8);
  EXPECT_EQ(view->indexOfChild(held[0]), 0);
  EXPECT_EQ(view->indexOfChild(held[1]), 2);
  EXPECT_EQ(view->indexOfChild(held[2]), 3);
  EXPECT_EQ(rowNames(),
            (std::vector<QString>{"label a", "status 7", "status 1", "status 2", "status 8"}));
  EXPECT_EQ(view->child(1), view->child(1)) << "a new row keeps one interface";
}

TEST_F(AccessibilityTest, FocusedChildFollowsTheSelection) {
  QAccessibleInterface* view = accessibleOf(list);
  EXPECT_EQ(view->focusChild(), nullptr) << "no row is selected yet";
  ui::setFocus(list);
  constexpr std::uint32_t kBits = LVIS_SELECTED | LVIS_FOCUSED;
  setItemState(list, 1, kBits, kBits);
  EXPECT_EQ(view->focusChild(), view->child(1));
  ui::testing::pressKey(window, VK_DOWN);
  ASSERT_EQ(view->focusChild(), view->child(2));
  EXPECT_TRUE(view->child(2)->state().focused);
  EXPECT_TRUE(view->child(2)->state().selected);
  EXPECT_FALSE(view->child(1)->state().selected);
}

TEST_F(AccessibilityTest, DefaultActionOpensTheRowAsReturnDoes) {
  QAccessibleInterface* row = accessibleOf(list)->child(1);
  QAccessibleActionInterface* actions = row->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_FALSE(actions->actionNames().isEmpty());
  EXPECT_EQ(actions->actionNames().front(), QAccessibleActionInterface::pressAction());
  actions->doAction(actions->actionNames().front());
  EXPECT_EQ(state.notices, (std::vector<std::pair<int, int>>{{NM_RETURN, 1}}));
  EXPECT_EQ(nextItem(list, -1, LVNI_SELECTED), 1) << "Return acts on the selected row";
}

// The dialogs are read from the bundle's templates, as the program shows them.
template <class Check>
void inDialog(int templateId, Check check) {
  ui::setModalHook([&](const ui::ModalEvent& event) {
    check(event.window);
    ui::endDialog(event.window, IDCANCEL);
    return 0;
  });
  ui::dialogBox(
      templateId, nullptr, [](WindowHandle, MessageId, WParam, LParam) -> LResult { return 0; }, 0);
}

TEST_F(AccessibilityTest, LabelsNameTheControlsTheyStandBefore) {
  struct Case {
    int templateId;
    int control;
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      {450, 650, "What are you doing?", "140"},  // the counter between prompt and edit describes
      {452, 651, "User name", ""},
      {452, 652, "Password", ""},
      {454, 651, "Screen name", "Type the user's screen name, without the @."},
  };
  for (const Case& c : cases) {
    inDialog(c.templateId, [&](WindowHandle dialog) {
      QAccessibleInterface* edit = accessibleOf(ui::control(dialog, c.control));
      EXPECT_EQ(edit->text(QAccessible::Name), c.name) << c.templateId << "/" << c.control;
      EXPECT_EQ(edit->text(QAccessible::Description), c.description) << c.templateId;
    });
  }
}

TEST_F(AccessibilityTest, ComposeCounterReadsItsAccessibleNameAndKeepsItsText) {
  inDialog(450, [](WindowHandle dialog) {
    const WindowHandle prompt = ui::control(dialog, 620);
    const WindowHandle counter = ui::control(dialog, 621);
    QAccessibleInterface* label = accessibleOf(prompt);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(nameOf(label), "What are you doing?");
    const auto labelled = label->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].first, accessibleOf(ui::control(dialog, 650)));

    ui::setText(counter, u"139");
    ui::setAccessibleName(counter, u"139 characters left");
    EXPECT_EQ(nameOf(accessibleOf(counter)), "139 characters left");
    EXPECT_EQ(ui::text(counter), u"139");
    EXPECT_EQ(accessibleOf(ui::control(dialog, 650))->text(QAccessible::Description),
              "139 characters left");
    // A label's new text renames the control it labels.
    ui::setText(prompt, u"Your status");
    EXPECT_EQ(nameOf(accessibleOf(ui::control(dialog, 650))), "Your status");
  });
}

TEST_F(AccessibilityTest, PasswordEditNeverTellsItsText) {
  const std::u16string typed = u"marker42";
  inDialog(452, [&](WindowHandle dialog) {
    const WindowHandle edit = ui::control(dialog, 652);
    ui::testing::typeText(edit, typed);
    QAccessibleInterface* password = accessibleOf(edit);
    const QString marker = QString::fromStdU16String(typed);
    EXPECT_FALSE(password->text(QAccessible::Value).contains(marker));
    QAccessibleTextInterface* text = password->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text(0, text->characterCount()).contains(marker));
    EXPECT_TRUE(password->state().passwordEdit);
  });
}

TEST_F(AccessibilityTest, SoftKeysReadTheirLabelsAndKeys) {
  const WindowHandle bar = ui::createMenuBar(window, 401, false);
  ASSERT_NE(bar, nullptr);
  const QList<QPushButton*> keys = bar->widget->findChildren<QPushButton*>();
  ASSERT_EQ(keys.size(), 2);
  for (QPushButton* key : keys) {
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(key);
    EXPECT_EQ(button->text(QAccessible::Name), key->text());
    EXPECT_FALSE(button->text(QAccessible::Accelerator).isEmpty()) << key->text().toStdString();
  }
}

// Qt's text browser tells the page; its links are in the text a reader is given and the page
// takes the keyboard focus, so Tab reaches them.
TEST_F(AccessibilityTest, HtmlViewReadsItsPageWithItsLinks) {
  const WindowHandle view =
      ui::createControl(window, ui::ControlKind::Html, 700, Rect{0, 100, 200, 200}, 0);
  ui::html::addText(view, u"<p>Read <a href=\"https://example.org/\">the notes</a> first</p>");
  ui::html::endOfSource(view);
  QAccessibleInterface* page = accessibleOf(view);
  QAccessibleTextInterface* text = page->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, text->characterCount()).trimmed(), "Read the notes first");
  EXPECT_TRUE(page->state().focusable);
}

}  // namespace
