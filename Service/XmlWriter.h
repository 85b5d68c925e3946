// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorbit::service {

// Writes XML the way the service's answers are laid out: one element per line, two spaces per
// level, and list roots whose entries start at the root's own column.
class XmlWriter {
 public:
  XmlWriter();

  // `flat` keeps the children at this element's indentation (the list roots do that).
  void open(std::string_view name, std::string_view attributes = {}, bool flat = false);
  void close();
  // <name>text</name>, the text escaped once; an empty text gives <name></name>.
  void leaf(std::string_view name, std::string_view text);
  // <name/>.
  void empty(std::string_view name);
  // Adds markup that the caller has already made well-formed.
  void raw(std::string_view markup);
  void newline();

  std::string take();

  static std::string escape(std::string_view text);
  // Adds text to out with &, <, > and " escaped.
  static void appendEscaped(std::string& out, std::string_view text);

 private:
  void indent();

  struct Open {
    std::string name;
    bool flat;
  };
  std::string out_;
  std::vector<Open> stack_;
  int level_ = 0;
};

}  // namespace quorbit::service
