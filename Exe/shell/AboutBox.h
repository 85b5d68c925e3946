// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's name and version, a few lines about it, and two links, to the
// program's web page and to the update page. The box only records that the update link was
// chosen; the main window opens the update page once the box has closed.
#include <cstdint>
#include <string>

#include "Shared/settings/Settings.h"
#include "Shared/ui/DialogBase.h"

class AboutBox : public DialogBase {
 public:
  static constexpr int kTemplateId = 463;
  static constexpr int kMenuBarId = 414;
  static constexpr int kNameAndVersion = 620;
  static constexpr int kWebLink = 623;
  static constexpr int kUpdateLink = 624;

  // settings: its bold title font names the program; borrowed for the box's life.
  explicit AboutBox(const Settings& settings);

  std::intptr_t Run(WindowHandle owner) { return DialogBase::Run(owner); }
  bool updateChosen() const { return updateChosen_; }

  // "Quorbit (v2.1)": the application's name and the version.
  static std::u16string NameAndVersion();

 private:
  bool OnInit() override;
  void OpenWebPage();
  void OnSize(int width, int height) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;

  const Settings& settings_;
  bool updateChosen_ = false;
};

// The update page for this version on the update site (an address ending in "/").
std::u16string UpdatePageAddress(std::u16string_view updateSite);
