// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/StatusHtml.h"

#include "Exe/views/PhotoService.h"
#include "Shared/ui/WaitCursor.h"

namespace {

constexpr std::u16string_view kHttp = u"http://";
constexpr std::u16string_view kHttps = u"https://";

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// lowerPart must already be in lower case, since only the characters of s are folded.
bool containsIgnoringCase(std::u16string_view s, std::u16string_view lowerPart) {
  if (lowerPart.size() > s.size()) return false;
  for (size_t at = 0; at + lowerPart.size() <= s.size(); ++at) {
    size_t i = 0;
    while (i < lowerPart.size() && lowerAscii(s[at + i]) == lowerPart[i]) ++i;
    if (i == lowerPart.size()) return true;
  }
  return false;
}

bool mayHoldLinks(std::u16string_view text) {
  return containsIgnoringCase(text, kHttp) || containsIgnoringCase(text, kHttps) ||
         text.find_first_of(u"@#!") != std::u16string_view::npos;
}

// The characters of a tag or group name after its mark. Letters beyond ASCII count too, as the
// servers take them.
bool isNameChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         c == u'_' || c >= 0x00C0;
}

// Angle brackets are not part of any link; a link written "<http://a/b>" ends before the ">".
bool isAngleBracket(char16_t c) { return c == u'<' || c == u'>'; }

// One character of the status text as it goes into the page, angle brackets escaped.
void appendText(std::u16string& out, char16_t c) {
  if (c == u'<') {
    out += u"&lt;";
  } else if (c == u'>') {
    out += u"&gt;";
  } else {
    out.push_back(c);
  }
}

// Writes s with one character replaced by an entity; used for the quote that delimits a value.
void appendEscaping(std::u16string& out, std::u16string_view s, char16_t quote,
                    std::u16string_view entity) {
  for (char16_t c : s) {
    if (c == quote) {
      out += entity;
    } else {
      out.push_back(c);
    }
  }
}

// Both values are delimited by apostrophes, so one inside the id would end them early if it were
// not replaced.
void appendThumbnail(std::u16string& suffix, std::u16string_view id,
                     std::u16string_view webAddress) {
  suffix += u"<p><a href='twitpic://";
  appendEscaping(suffix, id, u'\'', u"&#39;");
  suffix += u"'><img border='0' src='";
  suffix += webAddress;
  suffix += u"/show/thumb/";
  appendEscaping(suffix, id, u'\'', u"&#39;");
  suffix += u"' /></a></p>";
}

// One pass over the status text as written: links are found before anything is escaped, so that
// an escape's characters ("&gt;") never become part of a link. While an anchor is open the
// characters go into its href value (written as they come) and into the link text (written as the
// visible text when it closes); everything else is written with its angle brackets escaped.
class LinkScanner {
 public:
  LinkScanner(std::u16string_view text, const PhotoSite& site) : text_(text), site_(site) {}

  std::u16string run() {
    for (size_t i = 0; i < text_.size(); ++i) step(i);
    // A link that runs to the end of the text meets no stop character, so its anchor is still open
    // here.
    if (!outside_) closeAnchor();
    out_ += suffix_;
    // Moves the result out, so a scanner serves for one run.
    return std::move(out_);
  }

 private:
  void step(size_t i) {
    const char16_t c = text_[i];
    if (outside_) {
      const bool wordStart = i == 0 || text_[i - 1] == u' ';
      mention_ = c == u'@' && wordStart;
      name_ =
          (c == u'#' || c == u'!') && wordStart && i + 1 < text_.size() && isNameChar(text_[i + 1]);
      if (startsLink(i) || mention_ || name_) {
        anchorStart_ = i;
        openAnchor();
      } else {
        inside_ = false;
      }
    }
    if (inside_) {
      if (!endsBefore(i)) {
        link_.push_back(c);
        appendEscaping(out_, std::u16string_view(&c, 1), u'"', u"&quot;");
        return;
      }
      closeAnchor();
    }
    appendText(out_, c);
  }

  bool startsLink(size_t i) const {
    const std::u16string_view rest = text_.substr(i);
    return rest.starts_with(kHttp) || rest.starts_with(kHttps);
  }

  // Trailing punctuation stays outside the link; punctuation inside it ("a.html") does not end it.
  bool endsBefore(size_t i) const {
    const char16_t c = text_[i];
    if (name_) return i != anchorStart_ && !isNameChar(c);
    if (c == u' ' || isAngleBracket(c) || (mention_ && c == u'\'')) return true;
    const bool last = i + 1 == text_.size();
    return IsLinkStopChar(c) && (last || IsLinkStopChar(text_[i + 1]));
  }

  void openAnchor() {
    inside_ = true;
    outside_ = false;
    link_.clear();
    out_ += u"<a href=\"";
  }

  void closeAnchor() {
    out_ += u"\">";
    out_ += link_;
    out_ += u"</a>";
    inside_ = false;
    outside_ = true;
    std::u16string id;
    if (PhotoIdFromLink(link_, id, site_.domain)) appendThumbnail(suffix_, id, site_.webAddress);
  }

  std::u16string_view text_;
  const PhotoSite& site_;
  std::u16string out_;
  std::u16string link_;
  std::u16string suffix_;
  bool outside_ = true;
  bool inside_ = false;
  bool mention_ = false;
  bool name_ = false;  // a hashtag or group
  size_t anchorStart_ = 0;
};

}  // namespace

bool IsLinkStopChar(char16_t c) {
  static constexpr std::u16string_view kStops = u" !#%&'()*,-.:;?@[]{}";
  return c != 0 && kStops.find(c) != std::u16string_view::npos;
}

bool PhotoIdFromLink(std::u16string_view link, std::u16string& id) {
  return PhotoIdFromLink(link, id, PhotoSite::Default().domain);
}

bool PhotoIdFromLink(std::u16string_view link, std::u16string& id, std::u16string_view domain) {
  if (link.find(domain) == std::u16string_view::npos) return false;
  const size_t slash = link.rfind(u'/');
  // A link ending in "/show/ab1" gives "ab1".
  id = slash == std::u16string_view::npos ? link : link.substr(slash + 1);
  return true;
}

std::u16string RenderStatusHtml(std::u16string_view text) {
  return RenderStatusHtml(text, PhotoSite::Default());
}

std::u16string RenderStatusHtml(std::u16string_view text, const PhotoSite& site) {
  const WaitCursor wait;
  if (!mayHoldLinks(text)) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (char16_t c : text) appendText(escaped, c);
    return escaped;
  }
  return LinkScanner(text, site).run();
}
