// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "HttpCapture.h"
#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Shared/service/ServiceEndpoints.h"
#include "TempFolder.h"
#include "Utils/api/BoundedCopy.h"
#include "Utils/media/PhotoUpload.h"
#include "Utils/media/PicturePicker.h"

namespace {

namespace fs = std::filesystem;

const std::string kBoundary = "{C4446E13-1D65-42ca-A8FF-12923822E53A}";
// A made-up password of a made-up account: the test never prints bodies, which hold it.
const std::u16string kPassword = u"pw:for&tests";

std::string expectedBody(const std::string& user, const std::string& password,
                         const std::string& picture) {
  // Every delimiter begins with a line break, the first one included, so the body opens with an
  // empty line. The same text followed by "--" closes the form.
  const std::string d = "\r\n--" + kBoundary;
  return d + "\r\nContent-Disposition: form-data; name=\"username\"\r\n\r\n" + user + d +
         "\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n" + password + d +
         "\r\nContent-Disposition: form-data; name=\"media\"; filename=\"image\"\r\n\r\n" +
         picture + d + "--";
}

std::string okReply(const std::string& address) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsp stat=\"ok\">\n<mediaid>x</mediaid>\n"
         "<mediaurl>" +
         address + "</mediaurl>\n</rsp>";
}

// Each test gets a registry of its own whose photo address names the loopback service.
class PhotoUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry::useStoreAt((folder_ / "registry.db").string());
    ASSERT_EQ(setEndpoint(u"photo", service_.base16() + u"photo/"), S_OK);
  }
  void TearDown() override {
    media::setPicturePicker(nullptr);
    registry::useDefaultStore();
  }
  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the path is handed out. Later calls overwrite the same file.
  fs::path picture(const std::string& bytes) {
    std::ofstream(folder_ / "picture.jpg", std::ios::binary) << bytes;
    return folder_ / "picture.jpg";
  }
  HRESULT upload(const fs::path& path, const char16_t* user = u"alice") {
    media::PhotoUpload job(result_);
    EXPECT_EQ(job.setCredentials(user, kPassword.c_str()), S_OK);
    return job.uploadFile(TempFolder::utf16(path.string()));
  }

  TempFolder folder_;
  HttpCapture service_;
  std::size_t uploads() { return service_.requests().size(); }
  HttpCapture::Captured last() { return service_.requests().back(); }
  // The array has no initialiser, so the empty text expected after a failed or skipped upload has
  // to come from the job.
  char16_t result_[media::kUploadResultChars];
};

TEST_F(PhotoUploadTest, SendsTheFormByteForByteAndReadsTheAddress) {
  // The length is given because the bytes contain a zero, which would end a plain C string after
  // two bytes. The line break and two dashes resemble the start of a delimiter and must pass
  // through unchanged.
  const std::string bytes("\xFF\xD8\0\r\n--\x7F end", 12);
  service_.answer(200, okReply("http://127.0.0.1:8180/photo/abc123def456ghi789jklm"));
  EXPECT_EQ(upload(picture(bytes), u"jos\u00e9"), S_OK);
  // A successful address is followed by one space.
  EXPECT_EQ(std::u16string(result_), u"http://127.0.0.1:8180/photo/abc123def456ghi789jklm ");

  // The name travels as ISO-8859-1, one byte for the accented letter.
  const std::string expected = expectedBody("jos\xE9", "pw:for&tests", bytes);
  const HttpCapture::Captured sent = last();
  EXPECT_EQ(sent.requestLine, "POST /photo/api/upload HTTP/1.1");
  EXPECT_TRUE(sent.body == expected) << "body of " << sent.body.size() << " bytes differs from the "
                                     << expected.size() << " expected";
  EXPECT_EQ(sent.header("Content-Length"), std::to_string(expected.size()));
  EXPECT_EQ(sent.header("Content-Type"),
            "multipart/form-data; charset=UTF-8; boundary=" + kBoundary);
  EXPECT_EQ(sent.header("Authorization"), "");  // the credentials travel in the form only
}

TEST_F(PhotoUploadTest, AnEmptyPictureIsAnEmptyMediaPart) {
  service_.answer(200, okReply("http://127.0.0.1:8180/photo/e"));
  EXPECT_EQ(upload(picture("")), S_OK);
  EXPECT_TRUE(last().body == expectedBody("alice", "pw:for&tests", ""));
}

TEST_F(PhotoUploadTest, OnlyTheReplyTextDecides) {
  struct Case {
    const char* what;
    int status;
    std::string reply;
    HRESULT result;
  };
  // The marker has 15 characters and the short address element 22. With 4096 - 22 - 15 blanks
  // between them the marker ends at byte 4096 and is found; one blank more pushes its last
  // character past the 4096 bytes that are searched. The first row shows that the HTTP status has
  // no say.
  const Case cases[] = {
      {"status 500 with the marker", 500, okReply("http://h/p"), S_OK},
      {"marker past the first 4096 bytes", 200, std::string(4096, ' ') + okReply("http://h/p"),
       E_FAIL},
      {"marker ending at byte 4096", 200,
       "<mediaurl>x</mediaurl>" + std::string(4096 - 22 - 15, ' ') + "<rsp stat=\"ok\">", S_OK},
      {"marker ending at byte 4097", 200,
       "<mediaurl>x</mediaurl>" + std::string(4096 - 22 - 14, ' ') + "<rsp stat=\"ok\">", E_FAIL},
      {"status 200 without the marker", 200, "<rsp stat=\"fail\"><err code=\"1001\"/></rsp>",
       E_FAIL},
  };
  for (const Case& c : cases) {
    service_.answer(c.status, c.reply);
    EXPECT_EQ(upload(picture("jpeg")), c.result) << c.what;
  }
}

TEST_F(PhotoUploadTest, APictureThatCannotBeReadSendsNothing) {
  EXPECT_EQ(upload(folder_ / "missing.jpg"), E_FAIL);
  EXPECT_EQ(upload(folder_.path()), E_FAIL);  // a folder opens but holds no picture
  EXPECT_EQ(uploads(), 0u);
  EXPECT_EQ(std::u16string(result_), u"");
}

// The picker is set as a plain function, so the path it should return is passed through this
// variable.
std::u16string pickedPath;
bool pickNothing(std::u16string&) { return false; }
bool pickTheFile(std::u16string& path) {
  path = pickedPath;
  return true;
}

TEST_F(PhotoUploadTest, PickAndUploadFoldsFailuresAndLeavesWithoutAFile) {
  media::setPicturePicker(pickNothing);
  {
    media::PhotoUpload job(result_);
    // Leaving the picker without a file is no failure: the call succeeds, sends nothing and gives
    // an empty address.
    EXPECT_EQ(job.PickAndUpload(), S_OK);
  }
  EXPECT_EQ(std::u16string(result_), u"");
  EXPECT_EQ(uploads(), 0u);

  pickedPath = TempFolder::utf16(picture("jpeg").string());
  media::setPicturePicker(pickTheFile);
  service_.answer(200, okReply(std::string(300, 'a')));
  media::PhotoUpload job(result_);
  EXPECT_EQ(job.uploadFile(pickedPath), api::E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(result_), std::u16string(259, u'a'));
  // The same oversized reply made uploadFile return E_INSUFFICIENT_BUFFER, but PickAndUpload turns
  // it into E_FAIL.
  EXPECT_EQ(job.PickAndUpload(), E_FAIL);
  service_.answer(200, okReply("http://h/p"));
  EXPECT_EQ(job.PickAndUpload(), S_OK);
  EXPECT_EQ(std::u16string(result_), u"http://h/p ");
}

TEST(UploadReply, AddressForms) {
  struct Case {
    std::string reply;
    HRESULT result;
    std::u16string text;
  };
  // The result holds 259 characters and the terminator, and the added space counts. An address of
  // 258 fits with its space; one of 259 fills the buffer, loses the space and is reported as too
  // long. Of two address elements the first is used.
  const Case cases[] = {
      {"<rsp stat=\"ok\"><mediaurl>http://h/1</mediaurl><mediaurl>x</mediaurl></rsp>", S_OK,
       u"http://h/1 "},
      {"<rsp stat=\"ok\"><mediaurl>" + std::string(258, 'a') + "</mediaurl>", S_OK,
       std::u16string(258, u'a') + u" "},
      {"<rsp stat=\"ok\"><mediaurl>" + std::string(259, 'a') + "</mediaurl>",
       api::E_INSUFFICIENT_BUFFER, std::u16string(259, u'a')},
      // Success without an address element, or with one cut off, gives no address.
      {"<rsp stat=\"ok\"><mediaurl/></rsp>", E_FAIL, u""},
      {"<rsp stat=\"ok\"><mediaurl>http://h/cut", E_FAIL, u""},
      {"<rsp status=\"ok\"><mediaurl>http://h/1</mediaurl></rsp>", E_FAIL, u""},
  };
  for (const Case& c : cases) {
    char16_t result[media::kUploadResultChars] = u"";
    EXPECT_EQ(media::readUploadReply(c.reply, result), c.result) << c.reply.substr(0, 40);
    EXPECT_EQ(std::u16string(result), c.text) << c.reply.substr(0, 40);
  }
}

TEST(UploadReply, RealServiceAnswers) {
  auto read = [](const char* name) {
    std::ifstream in(std::string(QUORBIT_FIXTURES_DIR) + "/real/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  char16_t result[media::kUploadResultChars] = u"";
  EXPECT_EQ(media::readUploadReply(read("photo_upload-yfrog-xauth.xml"), result), S_OK);
  EXPECT_EQ(std::u16string(result), u"http://yfrog.com/af11zj ");
  // The documented form says status="ok", which is not the marker.
  EXPECT_EQ(media::readUploadReply(read("photo_upload-yfrog-doc-ok.xml"), result), E_FAIL);
  EXPECT_EQ(media::readUploadReply(read("photo_upload-yfrog-doc-fail.xml"), result), E_FAIL);
}

}  // namespace
