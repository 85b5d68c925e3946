// SPDX-License-Identifier: GPL-3.0-or-later
// Every label and check box of every dialog template holds its whole text in every shipped
// language, at the template's own size (the phone's, before any stretching): a longer translation
// that needs more lines than a wrapping label has, or more width than a one-line label or a check
// box has, would be cut off.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <string>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/WindowRecord.h"

namespace {

const char* const kLanguages[] = {"en", "de", "fr"};
constexpr int kFirstTemplate = 400;
constexpr int kLastTemplate = 499;

struct Label {
  int id = 0;
  bool wraps = false;
  bool checkBox = false;
};

// The template's labels and check boxes, and whether each wraps its text.
std::vector<Label> labelsOf(int templateId) {
  std::vector<Label> labels;
  const std::string_view bytes = res::bytes("dialogs/" + std::to_string(templateId) + ".json");
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  for (const QJsonValue control : document.object().value("controls").toArray()) {
    const QJsonObject object = control.toObject();
    const QString kind = object.value("kind").toString();
    if (kind == u"label" || kind == u"checkbox") {
      labels.push_back({object.value("id").toInt(),
                        object.value("style").toArray().contains(QStringLiteral("wordbreak")),
                        kind == u"checkbox"});
    }
  }
  return labels;
}

// What of the dialog's labels does not fit, one line each.
std::vector<std::string> cutLabels(WindowHandle dialog, int templateId,
                                   const std::vector<Label>& labels) {
  std::vector<std::string> cut;
  for (const Label& label : labels) {
    const WindowHandle control = ui::control(dialog, label.id);
    if (!control) continue;
    const QWidget* widget = control->widget.data();
    const QString text = QString::fromStdU16String(ui::text(control));
    const QFontMetrics metrics(widget->font());
    // A check box needs room for its box beside the text, as its own size hint says.
    const int needed =
        label.checkBox ? widget->sizeHint().width()
        : label.wraps
            ? metrics.boundingRect(widget->rect(), Qt::AlignTop | Qt::TextWordWrap, text).height()
            : metrics.horizontalAdvance(text);
    const int has = label.wraps ? widget->height() : widget->width();
    if (needed > has) {
      cut.push_back(std::to_string(templateId) + "/" + std::to_string(label.id) + " needs " +
                    std::to_string(needed) + " of " + std::to_string(has) +
                    (label.wraps ? " pixels' height: " : " pixels' width: ") +
                    text.toStdString());
    }
  }
  return cut;
}

TEST(DialogTextFit, EveryLabelAndCheckBoxHoldsItsTextInEveryLanguage) {
  ASSERT_TRUE(ui::initialize());
  for (const char* language : kLanguages) {
    ASSERT_TRUE(res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc", {language}));
    std::vector<std::string> cut;
    int measured = 0;
    for (int templateId = kFirstTemplate; templateId <= kLastTemplate; ++templateId) {
      const std::vector<Label> labels = labelsOf(templateId);
      if (labels.empty()) continue;
      ui::setModalHook([&](const ui::ModalEvent& event) {
        const std::vector<std::string> found = cutLabels(event.window, templateId, labels);
        cut.insert(cut.end(), found.begin(), found.end());
        ++measured;
        ui::endDialog(event.window, IDCANCEL);
        return 0;
      });
      ui::dialogBox(
          templateId, nullptr, [](WindowHandle, MessageId, WParam, LParam) -> LResult { return 0; },
          0);
    }
    ui::setModalHook({});
    res::unload();
    EXPECT_GT(measured, 0);
    std::string all;
    for (const std::string& line : cut) all += "\n  " + line;
    EXPECT_TRUE(cut.empty()) << language << ":" << all;
  }
}

}  // namespace
