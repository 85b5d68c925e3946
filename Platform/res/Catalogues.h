// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation catalogues of a bundle (entries "translations/<language>.qm", made by Qt's
// lrelease from Res/translations/<language>.ts): the user's languages, best first, and the English
// catalogue last, which holds only the English plural forms.
//
// Messages are found by context and key: context "strings" with the decimal string id as key, and
// contexts "menus" and "dialogs" with the English text of a menu or dialog template as key.
// Lookups only read the loaded catalogues and may run on any thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace res {

class Catalogues {
 public:
  // The catalogues of languages found among entries (the bytes stay owned by the caller and must
  // outlive this object); a language without a catalogue is left out.
  Catalogues(const std::map<std::string, std::string, std::less<>>& entries,
             const std::vector<std::string>& languages);
  ~Catalogues();
  Catalogues(const Catalogues&) = delete;
  Catalogues& operator=(const Catalogues&) = delete;

  // The languages whose catalogues were loaded, best first (English not counted).
  const std::vector<std::string>& languages() const { return languages_; }

  // The translation of key in context from the first catalogue that has one; with count, the
  // plural form for that number by the catalogue language's rules (the English catalogue, too,
  // answers for plurals). Nothing when no catalogue translates it.
  std::optional<std::u16string> find(const char* context, std::string_view key,
                                     std::optional<int> count = std::nullopt) const;

 private:
  struct Loaded;
  std::vector<std::unique_ptr<Loaded>> chain_;
  std::vector<std::string> languages_;
};

}  // namespace res
