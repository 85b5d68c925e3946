// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/xml/SaxReader.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Writes every notification into one log line, e.g. "[ <a> 'x' </a> ]".
class Recorder : public sax::ContentHandler {
 public:
  std::string log;
  std::vector<std::u16string> runs;
  // Fail with this code at the start of the element of this name.
  std::u16string failAt;
  HRESULT failure = E_FAIL;
  bool throwAtFailure = false;

  HRESULT startDocument() override {
    log += "[";
    return S_OK;
  }
  HRESULT endDocument() override {
    log += " ]";
    return S_OK;
  }
  HRESULT startElement(std::u16string_view name) override {
    log += " <" + text::toUtf8(name) + ">";
    if (name != failAt) return S_OK;
    if (throwAtFailure) throw std::bad_alloc();
    return failure;
  }
  HRESULT endElement(std::u16string_view name) override {
    log += " </" + text::toUtf8(name) + ">";
    return S_OK;
  }
  HRESULT characters(const char16_t* chars, std::size_t count) override {
    runs.emplace_back(chars, count);
    log += " '" + text::toUtf8(runs.back()) + "'";
    return S_OK;
  }
};

// A handler that records nothing, so that it allocates nothing.
class Silent : public sax::ContentHandler {
 public:
  std::size_t units = 0;
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startElement(std::u16string_view) override { return S_OK; }
  HRESULT endElement(std::u16string_view) override { return S_OK; }
  HRESULT characters(const char16_t*, std::size_t count) override {
    units += count;
    return S_OK;
  }
};

struct Parsed {
  HRESULT result;
  std::string log;
};

Parsed parse(std::string_view document) {
  auto reader = sax::SaxReader::create();
  Recorder recorder;
  reader->setContentHandler(&recorder);
  HRESULT hr = reader->parseBuffer(document.data(), document.size());
  return {hr, recorder.log};
}

// A fresh folder of this test's own, removed with its files at the end. Suites of other builds run
// the same tests at the same moment; a shared file name let one of them rewrite or remove the
// other's file in the middle of its parse.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorbit-sax-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ready() const { return !path_.empty(); }
  std::filesystem::path write(const std::string& name, std::string_view content) const {
    const auto path = path_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  std::filesystem::path path_;
};

TEST(SaxReader, ReportsLocalNamesAndJoinedCharacterData) {
  struct Case {
    const char* document;
    const char* log;
  };
  const Case cases[] = {
      // Undeclared prefixes are fine and reduced to the local name.
      {"<a><georss:point>1 2</georss:point><statusnet:html/></a>",
       "[ <a> <point> '1 2' </point> <html> </html> </a> ]"},
      // References and CDATA belong to the run they stand in.
      {"<t>x &amp; y<![CDATA[<z>]]>&#65;&#x42;</t>", "[ <t> 'x & y<z>AB' </t> ]"},
      // Markup between text ends a run; a comment does not deliver anything of its own.
      {"<t>1<!-- c -->2<b/>3<?pi x?>4</t>", "[ <t> '12' <b> </b> '3' '4' </t> ]"},
      {"<?xml version=\"1.0\"?>\r\n<a>\r\n</a>", "[ <a> '\n' </a> ]"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.document);
    EXPECT_EQ(p.result, S_OK) << c.document;
    EXPECT_EQ(p.log, c.log) << c.document;
  }
}

// Says at the start of <skip> and at the end of <b> that it wants no text up to the next markup.
class Skipping : public Recorder {
 public:
  HRESULT startElement(std::u16string_view name) override {
    Recorder::startElement(name);
    return name == u"skip" ? S_FALSE : S_OK;
  }
  HRESULT endElement(std::u16string_view name) override {
    Recorder::endElement(name);
    return name == u"b" ? S_FALSE : S_OK;
  }
};

TEST(SaxReader, TextAHandlerDoesNotWantIsDroppedUpToTheNextMarkup) {
  struct Case {
    const char* document;
    const char* log;
  };
  const Case cases[] = {
      {"<a>1<skip>x &amp; y<![CDATA[z]]><b>2</b>w</skip>3</a>",
       "[ <a> '1' <skip> <b> '2' </b> </skip> '3' </a> ]"},
      // A processing instruction is markup too: the text after it is wanted again.
      {"<skip>x<?pi y?>z</skip>", "[ <skip> 'z' </skip> ]"},
      // Prefixed names end under their local name, at every depth.
      {"<p:skip><q:b>1</q:b>2<b/></p:skip>", "[ <skip> <b> '1' </b> <b> </b> </skip> ]"},
  };
  auto reader = sax::SaxReader::create();
  for (const Case& c : cases) {
    Skipping skipping;
    reader->setContentHandler(&skipping);
    EXPECT_EQ(reader->parseBuffer(c.document, std::strlen(c.document)), S_OK) << c.document;
    EXPECT_EQ(skipping.log, c.log) << c.document;
  }
}

TEST(SaxReader, DecodesByTheDocumentsEncoding) {
  auto reader = sax::SaxReader::create();
  Recorder recorder;
  reader->setContentHandler(&recorder);

  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>";
  ASSERT_EQ(reader->parseBuffer(latin1.data(), latin1.size()), S_OK);
  ASSERT_EQ(recorder.runs.size(), 1u);
  EXPECT_EQ(recorder.runs[0], u"caf\u00E9");

  // UTF-16 with a byte-order mark, holding a character outside the basic plane.
  std::u16string wide = u"\uFEFF<a>\u65E5\U0001F600</a>";
  std::string bytes;
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  recorder.runs.clear();
  ASSERT_EQ(reader->parseBuffer(bytes.data(), bytes.size()), S_OK);
  ASSERT_EQ(recorder.runs.size(), 1u);
  EXPECT_EQ(recorder.runs[0], u"\u65E5\U0001F600");
  EXPECT_EQ(recorder.runs[0].size(), 3u);  // the smiley as a surrogate pair
}

TEST(SaxReader, BadDocumentsFailAfterWhatCameBefore) {
  struct Case {
    const char* name;
    std::string document;
    const char* log;
  };
  const Case cases[] = {
      // Text of a run the fault interrupts is not delivered.
      {"mismatched end", "<a><b>x</a>", "[ <a> <b>"},
      {"truncated", "<a><b>x</b><c>y", "[ <a> <b> 'x' </b> <c>"},
      {"empty", "", "["},
      {"not xml", "hello", "["},
      {"invalid utf-8", "<a>ok</a\xFF>", "[ <a>"},
      {"invalid utf-8 in text", "<a>\xC3\x28</a>", "[ <a>"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nothing\"?><a/>", "["},
      {"undefined entity", "<a>&nope;</a>", "[ <a>"},
      {"second root", "<a/><b/>", "[ <a> </a>"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.document);
    EXPECT_EQ(p.result, E_FAIL) << c.name;
    EXPECT_EQ(p.log, c.log) << c.name;
  }
}

TEST(SaxReader, FirstFailingNotificationStopsTheParse) {
  auto reader = sax::SaxReader::create();
  Recorder recorder;
  reader->setContentHandler(&recorder);
  recorder.failAt = std::u16string(u"b");  // not from the literal: GCC 12 warns falsely there
  recorder.failure = E_OUTOFMEMORY;
  const std::string doc = "<a>1<b>2</b><c>3</c></a>";
  EXPECT_EQ(reader->parseBuffer(doc.data(), doc.size()), E_OUTOFMEMORY);
  EXPECT_EQ(recorder.log, "[ <a> '1' <b>");

  // An exception from a handler ends the parse the same way and never escapes the reader.
  recorder.log.clear();
  recorder.throwAtFailure = true;
  EXPECT_EQ(reader->parseBuffer(doc.data(), doc.size()), E_OUTOFMEMORY);
  EXPECT_EQ(recorder.log, "[ <a> '1' <b>");

  // The reader is fine for the next document.
  recorder.log.clear();
  recorder.failAt.clear();
  EXPECT_EQ(reader->parseBuffer(doc.data(), doc.size()), S_OK);
  EXPECT_EQ(recorder.log, "[ <a> '1' <b> '2' </b> <c> '3' </c> </a> ]");
}

// Starts a parse on the reader that is calling it, which must be refused.
class Reentrant : public Recorder {
 public:
  sax::SaxReader* reader = nullptr;
  HRESULT nested = S_OK;
  HRESULT startElement(std::u16string_view name) override {
    if (name == u"b") nested = reader->parseBuffer("<x/>", 4);
    return Recorder::startElement(name);
  }
};

TEST(SaxReader, ANotificationCannotStartAParseOnItsOwnReader) {
  auto reader = sax::SaxReader::create();
  Reentrant handler;
  handler.reader = reader.get();
  reader->setContentHandler(&handler);
  const std::string doc = "<a><b>1</b></a>";
  EXPECT_EQ(reader->parseBuffer(doc.data(), doc.size()), S_OK);
  EXPECT_EQ(handler.nested, E_UNEXPECTED);
  EXPECT_EQ(handler.log, "[ <a> <b> '1' </b> </a> ]");

  ScratchFolder scratch;
  ASSERT_TRUE(scratch.ready());
  const auto path = scratch.write("reentrant.xml", doc);
  handler.log.clear();
  handler.nested = S_OK;
  EXPECT_EQ(reader->parseFile(text::fromUtf8(path.string())), S_OK);
  EXPECT_EQ(handler.nested, E_UNEXPECTED);
  EXPECT_EQ(handler.log, "[ <a> <b> '1' </b> </a> ]");
}

TEST(SaxReader, NeverReadsExternalEntitiesOrDefinitions) {
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.ready());
  const auto secret = scratch.write("secret.txt", "LEAKED");
  const auto dtd = scratch.write("defs.dtd", "<!ENTITY x \"LEAKED\">");
  const std::string secretUrl = "file://" + secret.string();
  const std::string dtdUrl = "file://" + dtd.string();

  // An external general entity is refused: the parse fails before anything is read.
  Parsed general = parse("<!DOCTYPE a [<!ENTITY e SYSTEM \"" + secretUrl + "\">]><a>&e;</a>");
  EXPECT_EQ(general.result, E_FAIL);
  EXPECT_EQ(general.log.find("LEAKED"), std::string::npos);

  // Neither an external subset nor an external parameter entity is loaded.
  Parsed subset = parse("<!DOCTYPE a SYSTEM \"" + dtdUrl + "\"><a>&x;</a>");
  EXPECT_EQ(subset.log.find("LEAKED"), std::string::npos) << subset.log;
  Parsed parameter = parse("<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + dtdUrl + "\"> %p;]><a>&x;</a>");
  EXPECT_EQ(parameter.log.find("LEAKED"), std::string::npos) << parameter.log;
}

TEST(SaxReader, EntityBombFailsInsteadOfExpanding) {
  std::string doc = "<?xml version=\"1.0\"?><!DOCTYPE b [<!ENTITY l0 \"lollollollollollol\">";
  for (int i = 1; i <= 10; ++i) {
    doc += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) doc += "&l" + std::to_string(i - 1) + ";";
    doc += "\">";
  }
  doc += "]><b>&l10;</b>";
  auto reader = sax::SaxReader::create();
  Silent silent;
  reader->setContentHandler(&silent);
  EXPECT_EQ(reader->parseBuffer(doc.data(), doc.size()), E_FAIL);
  EXPECT_LT(silent.units, 64u * 1024 * 1024);  // far less than the 180 GB the bomb asks for
}

TEST(SaxReader, PiecesOfAnySizeGiveTheSameNotifications) {
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<statuses><status><text>caf\xC3\xA9 &amp; "
      "\xE6\x97\xA5\xF0\x9F\x98\x80<![CDATA[ <x> ]]></text><geo:point>1</geo:point></status>"
      "</statuses>";
  const std::string whole = parse(doc).log;
  auto reader = sax::SaxReader::create();
  for (std::size_t piece = 1; piece <= 5; ++piece) {
    Recorder recorder;
    reader->setContentHandler(&recorder);
    ASSERT_EQ(reader->beginParse(), S_OK);
    for (std::size_t at = 0; at < doc.size(); at += piece) {
      ASSERT_EQ(reader->parsePiece(doc.data() + at, std::min(piece, doc.size() - at)), S_OK);
    }
    ASSERT_EQ(reader->finishParse(), S_OK);
    EXPECT_EQ(recorder.log, whole) << "pieces of " << piece;
  }
}

TEST(SaxReader, LongRunsArriveInBoundedPieces) {
  // Three-byte characters, so that a piece boundary would split a sequence if the reader let it.
  std::string body;
  for (int i = 0; i < 100000; ++i) body += "\xE6\x97\xA5";
  const std::string doc = "<a>" + body + "</a>";
  auto reader = sax::SaxReader::create();
  Recorder recorder;
  reader->setContentHandler(&recorder);
  ASSERT_EQ(reader->parseBuffer(doc.data(), doc.size()), S_OK);
  ASSERT_GT(recorder.runs.size(), 1u);
  std::u16string joined;
  for (const auto& run : recorder.runs) {
    EXPECT_LE(run.size(), sax::SaxReader::kJoinLimit);
    joined += run;
  }
  EXPECT_EQ(joined, std::u16string(100000, u'\u65E5'));
}

TEST(SaxReader, ParsesFilesInChunks) {
  // A value that straddles the reader's 64 KiB chunks still arrives in one piece.
  std::string doc = "<a><pad>" + std::string(65530, 'p') + "</pad><id>1234567890</id></a>";
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.ready());
  const auto path = scratch.write("chunks.xml", doc);
  auto reader = sax::SaxReader::create();
  Recorder recorder;
  reader->setContentHandler(&recorder);
  ASSERT_EQ(reader->parseFile(text::fromUtf8(path.string())), S_OK);
  ASSERT_EQ(recorder.runs.size(), 2u);
  EXPECT_EQ(recorder.runs[1], u"1234567890");

  recorder.log.clear();
  EXPECT_EQ(reader->parseFile(u"/nonexistent/quorbit/answer.xml"), E_FAIL);
  EXPECT_EQ(recorder.log, "");  // nothing is notified for a file that cannot be opened
}

TEST(SaxReader, AllocatesNothingPerNotificationOnceWarm) {
  std::string doc = "<statuses>";
  for (int i = 0; i < 500; ++i) {
    doc += "<status><id>" + std::to_string(i) +
           "</id><text>some text &amp; more</text>"
           "<user><screen_name>name</screen_name></user></status>";
  }
  doc += "</statuses>";
  auto reader = sax::SaxReader::create();
  Silent silent;
  reader->setContentHandler(&silent);
  ASSERT_EQ(reader->parseBuffer(doc.data(), doc.size()), S_OK);
  testing_support::startCountingAllocations();
  HRESULT hr = reader->parseBuffer(doc.data(), doc.size());
  const long allocations = testing_support::stopCountingAllocations();
  EXPECT_EQ(hr, S_OK);
  // The parser's own memory comes from malloc and is not counted; this is the reader's joining and
  // name buffers, which must not grow per entry.
  EXPECT_EQ(allocations, 0);
}

}  // namespace
