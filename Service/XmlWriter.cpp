// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/XmlWriter.h"

namespace quorbit::service {

XmlWriter::XmlWriter() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

void XmlWriter::indent() { out_.append(static_cast<size_t>(level_) * 2, ' '); }

void XmlWriter::open(std::string_view name, std::string_view attributes, bool flat) {
  indent();
  out_ += '<';
  out_ += name;
  if (!attributes.empty()) {
    out_ += ' ';
    out_ += attributes;
  }
  out_ += ">\n";
  stack_.push_back({std::string(name), flat});
  if (!flat) ++level_;
}

void XmlWriter::close() {
  if (stack_.empty()) return;
  Open top = std::move(stack_.back());
  stack_.pop_back();
  // A flat element did not raise the level in open(), so lowering it here would shift everything
  // that follows.
  if (!top.flat) --level_;
  indent();
  out_ += "</" + top.name + ">\n";
}

void XmlWriter::leaf(std::string_view name, std::string_view text) {
  indent();
  out_ += '<';
  out_ += name;
  out_ += '>';
  appendEscaped(out_, text);
  out_ += "</";
  out_ += name;
  out_ += ">\n";
}

void XmlWriter::empty(std::string_view name) {
  indent();
  out_ += '<';
  out_ += name;
  out_ += "/>\n";
}

void XmlWriter::raw(std::string_view markup) {
  indent();
  out_ += markup;
  out_ += '\n';
}

void XmlWriter::newline() { out_ += '\n'; }

std::string XmlWriter::take() {
  while (!stack_.empty()) close();
  std::string result = std::move(out_);
  // The moved-from string has an unspecified value until cleared.
  out_.clear();
  return result;
}

std::string XmlWriter::escape(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
  return out;
}

void XmlWriter::appendEscaped(std::string& out, std::string_view text) {
  // Runs without a special character are copied whole; most texts are one such run.
  out.reserve(out.size() + text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find_first_of("&<>\""); at != std::string_view::npos;
       at = text.find_first_of("&<>\"", from)) {
    out.append(text.data() + from, at - from);
    switch (text[at]) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      default:
        out.append("&quot;");
    }
    from = at + 1;
  }
  out.append(text.data() + from, text.size() - from);
}

}  // namespace quorbit::service
