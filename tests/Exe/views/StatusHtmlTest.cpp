// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/views/PhotoService.h"
#include "Exe/views/StatusHtml.h"
#include "Platform/base/Text.h"
#include "Shared/ui/WaitCursor.h"

namespace {

std::string utf8(std::u16string_view s) { return text::toUtf8(s); }

struct Rendering {
  const char16_t* text;
  const char16_t* html;
};

// Schemes match in lower case only, and an "@" right after a letter or a line break starts no
// mention.
const Rendering kPlain[] = {
    {u"", u""},
    {u"a <b> & c", u"a &lt;b&gt; & c"},
    {u"1 < 2 > 0", u"1 &lt; 2 &gt; 0"},
    // Pass the quick test but hold nothing to link.
    {u"me@example.com", u"me@example.com"},
    {u"line\n@bob", u"line\n@bob"},
    {u"HTTP://EXAMPLE.COM <x>", u"HTTP://EXAMPLE.COM &lt;x&gt;"},
    {u"Https://example.com", u"Https://example.com"},
};

const Rendering kLinks[] = {
    {u"see http://example.com.", u"see <a href=\"http://example.com\">http://example.com</a>."},
    {u"http://example.com/a.html",
     u"<a href=\"http://example.com/a.html\">http://example.com/a.html</a>"},
    {u"go to http://example.com, now",
     u"go to <a href=\"http://example.com\">http://example.com</a>, now"},
    {u"(http://example.com)", u"(<a href=\"http://example.com\">http://example.com</a>)"},
    {u"x https://example.com/?q=1&r=2 y",
     u"x <a href=\"https://example.com/?q=1&r=2\">https://example.com/?q=1&r=2</a> y"},
    {u"http://a.com http://b.com!!",
     u"<a href=\"http://a.com\">http://a.com</a> <a href=\"http://b.com\">http://b.com</a>!!"},
    {u"@bob's", u"<a href=\"@bob\">@bob</a>'s"},
    {u"@bob: hi", u"<a href=\"@bob\">@bob</a>: hi"},
    {u"hi @amy and @bo_b", u"hi <a href=\"@amy\">@amy</a> and <a href=\"@bo_b\">@bo_b</a>"},
    {u"hi @", u"hi <a href=\"\"></a>@"},
    {u"@, x", u"<a href=\"\"></a>@, x"},
    // An anchor left open by the end of the text is closed.
    {u"RT @bob", u"RT <a href=\"@bob\">@bob</a>"},
};

// Link text that holds the quotes or markup characters must stay inside its attribute and its
// element.
const Rendering kHostile[] = {
    {u"http://example.com/\"onmouseover=\"alert(1)",
     u"<a href=\"http://example.com/&quot;onmouseover=&quot;alert(1\">"
     u"http://example.com/\"onmouseover=\"alert(1</a>)"},
    {u"@x\"y", u"<a href=\"@x&quot;y\">@x\"y</a>"},
    // An angle bracket ends the link: markup never gets into the address or the link's text.
    {u"http://example.com/<script>x",
     u"<a href=\"http://example.com/\">http://example.com/</a>&lt;script&gt;x"},
};

// Links were found in the text after its angle brackets had become "&lt;" and "&gt;": a link
// written in brackets took the escape's letters with it ("http://example.org/page&gt").
const Rendering kBracketed[] = {
    {u"read <http://example.org/page> now",
     u"read &lt;<a href=\"http://example.org/page\">http://example.org/page</a>&gt; now"},
    {u"<http://example.org/>", u"&lt;<a href=\"http://example.org/\">http://example.org/</a>&gt;"},
    {u"<https://example.org/a.html>.",
     u"&lt;<a href=\"https://example.org/a.html\">https://example.org/a.html</a>&gt;."},
    {u"a>http://example.org/x<b",
     u"a&gt;<a href=\"http://example.org/x\">http://example.org/x</a>&lt;b"},
    {u"http://example.org/?a=1&b=2>",
     u"<a href=\"http://example.org/?a=1&b=2\">http://example.org/?a=1&b=2</a>&gt;"},
    {u"<@bob> hi @carol>", u"&lt;@bob&gt; hi <a href=\"@carol\">@carol</a>&gt;"},
    {u"@bob<3", u"<a href=\"@bob\">@bob</a>&lt;3"},
    {u"<<http://a.org>> and <http://b.org>",
     u"&lt;&lt;<a href=\"http://a.org\">http://a.org</a>&gt;&gt; and "
     u"&lt;<a href=\"http://b.org\">http://b.org</a>&gt;"},
};

// Hashtags and groups: a word that starts with the mark, over letters, digits and "_"; the status
// view opens their timelines.
const Rendering kNames[] = {
    {u"meet #QuorbitMeet, ok", u"meet <a href=\"#QuorbitMeet\">#QuorbitMeet</a>, ok"},
    {u"!walkers tonight", u"<a href=\"!walkers\">!walkers</a> tonight"},
    {u"#tag_1.", u"<a href=\"#tag_1\">#tag_1</a>."},
    {u"#caf\u00e9!", u"<a href=\"#caf\u00e9\">#caf\u00e9</a>!"},
    {u"wow! # a#b x!y #", u"wow! # a#b x!y #"},
    {u"#<b>", u"#&lt;b&gt;"},
    {u"#x\"y", u"<a href=\"#x\">#x</a>\"y"},
};

// The range is half open. Both sides are turned into UTF-8 so that a failure prints readable text.
void expectRenderings(const Rendering* begin, const Rendering* end) {
  for (const Rendering* r = begin; r != end; ++r) {
    EXPECT_EQ(utf8(r->html), utf8(RenderStatusHtml(r->text))) << utf8(r->text);
  }
}

TEST(RenderStatusHtml, HashtagsAndGroupsBecomeAnchors) {
  expectRenderings(std::begin(kNames), std::end(kNames));
}

TEST(RenderStatusHtml, TextWithoutLinksIsOnlyEscaped) {
  expectRenderings(std::begin(kPlain), std::end(kPlain));
}

TEST(RenderStatusHtml, LinksAndMentionsBecomeAnchors) {
  expectRenderings(std::begin(kLinks), std::end(kLinks));
}

// In the href a quote becomes &quot; and so cannot end the attribute, while in the element's text
// it may stay as it is. Angle brackets are escaped in both places.
TEST(RenderStatusHtml, QuotesInALinkCannotLeaveItsAttribute) {
  expectRenderings(std::begin(kHostile), std::end(kHostile));
}

TEST(RenderStatusHtml, LinksInAngleBracketsEndBeforeTheBracket) {
  expectRenderings(std::begin(kBracketed), std::end(kBracketed));
}

std::u16string photoLink(std::u16string_view id) {
  return PhotoSite::Default().webAddress + u"/" + std::u16string(id);
}

// Nothing is escaped here, so it suits only links that need no escaping between double quotes.
std::u16string anchor(std::u16string_view link) {
  return u"<a href=\"" + std::u16string(link) + u"\">" + std::u16string(link) + u"</a>";
}

// The markup puts the id between single quotes, so the caller passes it already escaped, "a'b" as
// "a&#39;b".
std::u16string thumbnail(std::u16string_view escapedId) {
  const std::u16string id(escapedId);
  return u"<p><a href='twitpic://" + id + u"'><img border='0' src='" +
         PhotoSite::Default().webAddress + u"/show/thumb/" + id + u"' /></a></p>";
}

TEST(RenderStatusHtml, PhotoLinksGetThumbnailsAfterTheTextInOrder) {
  const std::u16string a = photoLink(u"abc12"), b = photoLink(u"Zz9");
  EXPECT_EQ(utf8(u"pic " + anchor(a) + u" wow" + thumbnail(u"abc12")),
            utf8(RenderStatusHtml(u"pic " + a + u" wow")));
  // The thumbnails come after the whole text, final full stop included, and in the order of the
  // links: Zz9 before abc12.
  EXPECT_EQ(utf8(anchor(b) + u", " + anchor(a) + u"." + thumbnail(u"Zz9") + thumbnail(u"abc12")),
            utf8(RenderStatusHtml(b + u", " + a + u".")));
  // A link ending in "/" has an empty id.
  const std::u16string bare = photoLink(u"");
  EXPECT_EQ(utf8(anchor(bare) + thumbnail(u"")), utf8(RenderStatusHtml(bare)));
  // An apostrophe of the id cannot end the single-quoted values.
  const std::u16string quoted = photoLink(u"a'b");
  EXPECT_EQ(utf8(anchor(quoted) + thumbnail(u"a&#39;b")), utf8(RenderStatusHtml(quoted)));
}

TEST(IsLinkStopChar, ExactlyThePunctuationThatEndsLinks) {
  for (char16_t c : std::u16string_view(u" !#%&'()*,-.:;?@[]{}"))
    EXPECT_TRUE(IsLinkStopChar(c)) << int(c);
  // Of the white space only the plain space ends a link; line breaks, tabs, and no-break and
  // ideographic spaces do not.
  for (char16_t c : std::u16string_view(u"\"\\$+/<=>_~^`|09azAZ\n\t\u00a0\u3000")) {
    EXPECT_FALSE(IsLinkStopChar(c)) << int(c);
  }
  // Zero is tested by itself because a view made from a literal stops before its terminating zero.
  EXPECT_FALSE(IsLinkStopChar(0));
}

TEST(PhotoIdFromLink, IdAfterTheLastSlashOfAPhotoLink) {
  std::u16string id;
  ASSERT_TRUE(PhotoIdFromLink(photoLink(u"abc12"), id));
  EXPECT_EQ(u"abc12", id);
  ASSERT_TRUE(PhotoIdFromLink(u"https://" + PhotoSite::Default().domain + u"/x/y", id));
  EXPECT_EQ(u"y", id);

  // A link that does not match must leave the output as it was, so one preset value serves all
  // three calls.
  id = u"kept";
  EXPECT_FALSE(PhotoIdFromLink(u"http://example.com/abc12", id));
  EXPECT_FALSE(PhotoIdFromLink(u"HTTP://127.0.0.1:8180/PHOTO/abc12", id));
  EXPECT_FALSE(PhotoIdFromLink(u"", id));
  EXPECT_EQ(u"kept", id);
}

int shown = 0;
std::vector<void*> restored;
// Only the address matters: it stands for the previous cursor and must come back in each restore
// call.
int token = 0;

void* showWait() {
  ++shown;
  return &token;
}
void restoreCursor(void* previous) { restored.push_back(previous); }

TEST(RenderStatusHtml, ShowsTheWaitCursorAndRestoresThePreviousOne) {
  setWaitCursorHooks(showWait, restoreCursor);
  RenderStatusHtml(u"no links");
  RenderStatusHtml(u"a http://example.com link");
  // The hooks are taken out before the third rendering, which therefore must not raise the count
  // of 2. The first two show the cursor whether or not the text has a link.
  setWaitCursorHooks(nullptr, nullptr);
  RenderStatusHtml(u"after");
  EXPECT_EQ(2, shown);
  EXPECT_EQ((std::vector<void*>{&token, &token}), restored);
}

}  // namespace
