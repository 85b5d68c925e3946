// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/AnswerEntryRemoval.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Platform/base/Text.h"

namespace {

// A cache file larger than this is left alone rather than read into memory.
constexpr std::uintmax_t kMaxAnswerBytes = 64 * 1024 * 1024;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the markup of an answer one tag at a time. Character data never holds a raw "<" in
// well-formed XML, so every "<" starts markup; quoted attribute values may hold ">".
class TagReader {
 public:
  explicit TagReader(std::string_view text) : text_(text) {}

  // Empty is a self-closing tag, Other is markup without an element name (comments, CDATA,
  // instructions, declarations), End means no further "<", and Broken means markup that is never
  // closed.
  enum class Kind { Open, Close, Empty, Other, End, Broken };

  // The name is set for Open, Close and Empty alone, and end is usable only when kind is neither
  // End nor Broken.
  struct Tag {
    Kind kind = Kind::End;
    std::string_view name;
    std::size_t begin = 0;  // the "<"
    std::size_t end = 0;    // just past the ">"
  };

  Tag next() {
    Tag tag;
    const std::size_t open = text_.find('<', position_);
    if (open == std::string_view::npos) return tag;
    tag.begin = open;
    // These forms must be tried before tagEnd, because their content may hold ">" or an unpaired
    // quote, which would mislead the quote tracking there.
    if (skipsTo(open, "<?", "?>") || skipsTo(open, "<!--", "-->") ||
        skipsTo(open, "<![CDATA[", "]]>")) {
      tag.kind = end_ == std::string_view::npos ? Kind::Broken : Kind::Other;
      tag.end = position_ = end_;
      return tag;
    }
    const std::size_t close = tagEnd(open + 1);
    if (close == std::string_view::npos) {
      tag.kind = Kind::Broken;
      return tag;
    }
    tag.end = position_ = close + 1;
    if (text_[open + 1] == '!') {
      tag.kind = Kind::Other;
      return tag;
    }
    const bool closing = text_[open + 1] == '/';
    // For "</a:id>" the name starts two characters in and runs to the ">", giving "a:id", which
    // localName cuts to "id". A slash also ends the name, so "<id/>" gives "id" too.
    std::size_t nameEnd = open + (closing ? 2 : 1);
    const std::size_t nameBegin = nameEnd;
    while (nameEnd < close && !isSpace(text_[nameEnd]) && text_[nameEnd] != '/') ++nameEnd;
    tag.name = localName(text_.substr(nameBegin, nameEnd - nameBegin));
    tag.kind = closing ? Kind::Close : (text_[close - 1] == '/' ? Kind::Empty : Kind::Open);
    return tag;
  }

  // The character data from position up to the next markup.
  std::string_view textFrom(std::size_t position) const {
    const std::size_t stop = text_.find('<', position);
    return text_.substr(position,
                        stop == std::string_view::npos ? text_.size() - position : stop - position);
  }

 private:
  static std::string_view localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  }

  // When markup at open begins with lead, sets end_ past its closing trail (npos: none).
  bool skipsTo(std::size_t open, std::string_view lead, std::string_view trail) {
    if (text_.substr(open, lead.size()) != lead) return false;
    // The search starts behind the lead so that the two cannot overlap: "<!-->" does not count as
    // a closed comment.
    const std::size_t at = text_.find(trail, open + lead.size());
    end_ = at == std::string_view::npos ? at : at + trail.size();
    return true;
  }

  // Index of the first ">" outside quotes. The variable quote remembers which character opened the
  // value, so an apostrophe inside double quotes does not end it.
  std::size_t tagEnd(std::size_t from) const {
    char quote = 0;
    for (std::size_t i = from; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return i;
      }
    }
    return std::string_view::npos;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// The root is at depth 1, entries at 2 and their children at 3, so the id of a user nested inside
// a status, at depth 4, is not mistaken for the status's own. If an entry has several id children,
// the last one decides. begin and end are written only on success.
bool FindAnswerEntry(std::string_view answer, std::string_view entryElement, std::string_view id,
                     std::size_t& begin, std::size_t& end) {
  TagReader reader(answer);
  int depth = 0;
  std::size_t entryBegin = 0;
  bool inEntry = false;
  bool matches = false;
  for (;;) {
    const TagReader::Tag tag = reader.next();
    if (tag.kind == TagReader::Kind::End || tag.kind == TagReader::Kind::Broken) return false;
    // Self-closing tags match neither branch: they have no closing tag, so counting them would
    // upset the depth.
    if (tag.kind == TagReader::Kind::Open) {
      ++depth;
      if (depth == 2 && tag.name == entryElement) {
        inEntry = true;
        matches = false;
        entryBegin = tag.begin;
      } else if (depth == 3 && inEntry && tag.name == "id") {
        matches = trimmed(reader.textFrom(tag.end)) == id;
      }
    } else if (tag.kind == TagReader::Kind::Close) {
      // Tested before the decrement below, since a closing tag belongs to the depth that its
      // opening tag reached.
      if (depth == 2 && inEntry && tag.name == entryElement) {
        inEntry = false;
        if (matches) {
          // The indentation and line break before the entry go with it.
          while (entryBegin > 0 && isSpace(answer[entryBegin - 1])) --entryBegin;
          // For "</status>", a line break, two spaces and "<status>", begin moves back three
          // characters to just behind the earlier closing tag. The line break after the removed
          // entry stays, so no blank line is left.
          begin = entryBegin;
          end = tag.end;
          return true;
        }
      }
      // More closing than opening tags means the text is malformed, and the depth can no longer be
      // relied on.
      if (--depth < 0) return false;
    }
  }
}

HRESULT RemoveAnswerEntry(std::u16string_view path, std::u16string_view entryElement,
                          std::u16string_view id) {
  namespace fs = std::filesystem;
  // An empty id would otherwise match an entry whose id element is blank.
  if (path.empty() || id.empty()) return E_INVALIDARG;
  const fs::path file{std::u16string(path)};
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  // A missing file ends here too, because file_size reports it through error.
  if (error || size > kMaxAnswerBytes) return E_FAIL;
  std::string answer;
  {
    // The enclosing block closes the file before the rename below replaces it.
    std::ifstream in(file, std::ios::binary);
    if (!in) return E_FAIL;
    answer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return E_FAIL;
  }
  std::size_t begin = 0;
  std::size_t end = 0;
  if (!FindAnswerEntry(answer, text::toUtf8(entryElement), text::toUtf8(id), begin, end)) {
    return S_FALSE;
  }
  answer.erase(begin, end - begin);
  // Appending the suffix to the full name keeps the temporary file in the same folder, so the
  // rename does not have to cross volumes.
  fs::path partial = file;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    // Closing flushes the buffered bytes, so the stream must be tested afterwards: a full disk may
    // show only now. A failed open also ends up in this test.
    out.close();
    if (!out) {
      fs::remove(partial, error);
      return E_FAIL;
    }
  }
  fs::rename(partial, file, error);
  if (error) {
    fs::remove(partial, error);
    return E_FAIL;
  }
  return S_OK;
}
