// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the bundle has a finished translation in every shipped language, taking the same
// placeholders in the same order, and every plural string has its plural forms there. The failure
// names each missing or mismatched text, so that a new string shows up with its id.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/res/StringTable.h"

namespace {

const char* const kLanguages[] = {"de", "fr"};
const std::string kTranslations = QUORBIT_SOURCE_DIR "/Res/translations/";

struct Message {
  bool numerus = false;
  bool finished = true;
  std::vector<QString> forms;
};
// (context, source) to message.
using Catalogue = std::map<std::pair<std::string, std::string>, Message>;

Catalogue readCatalogue(const std::string& language) {
  QFile file(QString::fromStdString(kTranslations + language + ".ts"));
  Catalogue catalogue;
  if (!file.open(QIODevice::ReadOnly)) return catalogue;
  QXmlStreamReader xml(&file);
  std::string context;
  std::string source;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == u"message") catalogue[{context, source}] = message;
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText().toStdString();
    } else if (xml.name() == u"message") {
      message = Message{xml.attributes().value("numerus") == u"yes", true, {}};
    } else if (xml.name() == u"source") {
      source = xml.readElementText().toStdString();
    } else if (xml.name() == u"translation") {
      message.finished = xml.attributes().value("type").isEmpty();
      if (!message.numerus) message.forms.push_back(xml.readElementText());
    } else if (xml.name() == u"numerusform") {
      message.forms.push_back(xml.readElementText());
    }
  }
  return catalogue;
}

std::string placeholders(const QString& text) {
  std::string kinds;
  const QRegularExpression conversion(QStringLiteral("%(%|d|s|.?)"));
  for (auto it = conversion.globalMatch(text); it.hasNext();) {
    const QString found = it.next().captured(1);
    if (found != u"%") kinds += found.isEmpty() ? '?' : found.front().toLatin1();
  }
  return kinds;
}

// The literal texts of the menu bars or dialog templates that have a letter in them (a counter's
// "140" needs no translation).
void collectTexts(const QJsonValue& value, const std::set<QString>& keys, std::set<QString>& out) {
  if (value.isArray()) {
    for (const QJsonValue item : value.toArray()) collectTexts(item, keys, out);
    return;
  }
  const QJsonObject object = value.toObject();
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (keys.count(it.key()) && it.value().isString()) {
      if (it.value().toString().contains(QRegularExpression(QStringLiteral("[^\\W\\d_]")))) {
        out.insert(it.value().toString());
      }
    } else {
      collectTexts(it.value(), keys, out);
    }
  }
}

std::set<QString> templateTexts(const std::string& folder, const std::set<QString>& keys) {
  std::set<QString> texts;
  for (int id = 400; id < 500; ++id) {
    const std::string_view bytes = res::bytes(folder + "/" + std::to_string(id) + ".json");
    if (bytes.empty()) continue;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(bytes.data(), bytes.size()));
    collectTexts(document.object(), keys, texts);
  }
  return texts;
}

class TranslationCompleteness : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc"));
    ASSERT_TRUE(res::parseStringTable(res::bytes("strings.txt"), strings_));
    english_ = readCatalogue("en");
    ASSERT_FALSE(english_.empty()) << "no English plural forms";
  }
  void TearDown() override { res::unload(); }

  // Adds what is wrong with the translation of (context, key) to problems.
  static void check(const Catalogue& catalogue, const std::string& context, const std::string& key,
                    const QString& english, bool plural, std::vector<std::string>& problems) {
    const auto found = catalogue.find({context, key});
    const std::string name = context + " \"" + key + "\"";
    if (found == catalogue.end() || !found->second.finished) {
      problems.push_back(name + ": missing");
      return;
    }
    const Message& message = found->second;
    if (plural && (!message.numerus || message.forms.size() < 2)) {
      problems.push_back(name + ": needs its plural forms");
    }
    for (const QString& form : message.forms) {
      if (form.isEmpty()) problems.push_back(name + ": an empty form");
      if (placeholders(form) != placeholders(english)) {
        problems.push_back(name + ": placeholders of \"" + form.toStdString() + "\" differ");
      }
    }
  }

  res::StringMap strings_;
  Catalogue english_;
};

std::string joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& problem : problems) all += "\n  " + problem;
  return all;
}

TEST_F(TranslationCompleteness, EveryStringMenuAndDialogTextIsTranslated) {
  const std::set<QString> menus = templateTexts("menus", {"text"});
  const std::set<QString> dialogs = templateTexts("dialogs", {"text", "title"});
  ASSERT_FALSE(menus.empty());
  ASSERT_FALSE(dialogs.empty());
  for (const char* language : kLanguages) {
    const Catalogue catalogue = readCatalogue(language);
    std::vector<std::string> problems;
    for (const auto& [id, text] : strings_) {
      const std::string key = std::to_string(id);
      const bool plural = english_.count({"strings", key}) > 0;
      check(catalogue, "strings", key, QString::fromStdU16String(text), plural, problems);
    }
    for (const QString& text : menus)
      check(catalogue, "menus", text.toStdString(), text, false, problems);
    for (const QString& text : dialogs) {
      check(catalogue, "dialogs", text.toStdString(), text, false, problems);
    }
    EXPECT_TRUE(problems.empty()) << language << ".ts (run scripts/update-translations.py, then "
                                  << "translate):" << joined(problems);
  }
}

// The English plural forms stand in for strings.txt, so they take its placeholders.
TEST_F(TranslationCompleteness, EnglishPluralFormsMatchTheStringTable) {
  std::vector<std::string> problems;
  for (const auto& [key, message] : english_) {
    const auto text = strings_.find(std::stoi(key.second));
    if (text == strings_.end()) {
      problems.push_back("strings \"" + key.second + "\": not in strings.txt");
      continue;
    }
    check(english_, key.first, key.second, QString::fromStdU16String(text->second), true, problems);
  }
  EXPECT_TRUE(problems.empty()) << "en.ts:" << joined(problems);
}

}  // namespace
