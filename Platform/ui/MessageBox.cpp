// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes over QMessageBox, and the test seam that may answer them and modal dialogs.
#include "Platform/ui/MessageBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "Platform/ui/LayerState.h"
#include "Platform/ui/ModalHookCall.h"
#include "Platform/ui/WindowRecord.h"

namespace ui {
namespace detail {
namespace {

ModalHook& hook() { return layer().modalHook; }

QMessageBox::Icon iconOf(std::uint32_t flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Breaks text into lines no wider than room (in the label's font), between words; a word wider
// than room keeps a line of its own.
QString wrapToWidth(const QString& text, const QFontMetrics& metrics, int room) {
  QStringList lines;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
        lines.append(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.append(line);
  }
  return lines.join(QLatin1Char('\n'));
}

// A box over a phone-sized window stays inside it: its text is broken into lines that fit the
// window's width (Qt would size the box to half the desktop's), and Qt centres it over the window.
void keepInsideOwner(QMessageBox& box, QWidget* owner) {
  if (!owner) return;
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return;
  const int iconRoom = box.iconPixmap().isNull() ? 0 : box.iconPixmap().width() + 24;
  const int room = owner->width() - iconRoom - 48;
  if (room < 80) return;
  box.setText(wrapToWidth(box.text(), QFontMetrics(label->font()), room));
}

// What a box answers when it is closed without a button: Cancel where there is one, otherwise OK
// or No.
int escapeAnswer(std::uint32_t flags) {
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}

int showBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
            std::uint32_t flags) {
  // A box for a window that is already gone is not shown: it would have no window to stay over,
  // and a worker's box arriving as the program closes would wait for an answer nobody gives,
  // keeping the closed program from ending.
  if (owner && !isLive(owner)) return escapeAnswer(flags);
  QWidget* parent = owner ? frameOf(owner)->widget.data() : nullptr;
  // On the heap: a box is a child of its owner's window, which may be destroyed while the box is
  // up (the program closing on a signal), and takes the box with it; the box then answers as its
  // Escape button would.
  QPointer<QMessageBox> box =
      new QMessageBox(iconOf(flags), toQt(caption), toQt(text), QMessageBox::NoButton, parent);
  // Texts may hold what a server said, which is never to be read as markup.
  box->setTextFormat(Qt::PlainText);
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  auto add = [&](QMessageBox::StandardButton which, int result) {
    buttons.emplace_back(box->addButton(which), result);
  };
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      add(QMessageBox::Ok, IDOK);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    case MB_YESNOCANCEL:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    case MB_YESNO:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      break;
    default:
      add(QMessageBox::Ok, IDOK);
      break;
  }
  // Escape answers Cancel where there is one, otherwise OK or No.
  box->setEscapeButton(buttons.back().first);
  keepInsideOwner(*box, parent);
  const QPointer<QWidget> ownerTop = parent ? parent->window() : nullptr;
  guardKeys(box);
  box->exec();
  if (!box) return buttons.back().second;
  QAbstractButton* clicked = box->clickedButton();
  delete box.data();
  // Where the window manager leaves the focus to the pointer, the keys went nowhere after a box.
  giveBackFocus(ownerTop);
  for (const auto& [button, result] : buttons) {
    if (clicked == button) return result;
  }
  return buttons.back().second;
}

}  // namespace

int callModalHook(const ModalEvent& event) {
  if (!initialize()) return 0;
  const ModalHook current = hook();  // the hook may replace itself while it runs
  return current ? current(event) : 0;
}

}  // namespace detail

void setModalHook(ModalHook newHook) {
  detail::onUi([&] {
    if (initialize()) detail::hook() = std::move(newHook);
  });
}

int messageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t flags) {
  return detail::onUi([&] {
    if (!initialize()) return 0;
    ModalEvent event;
    event.kind = ModalEvent::Kind::MessageBox;
    event.window = owner;
    event.text = std::u16string(text);
    event.caption = std::u16string(caption);
    event.flags = flags;
    if (const int answer = detail::callModalHook(event)) return answer;
    return detail::showBox(owner, text, caption, flags);
  });
}

}  // namespace ui
