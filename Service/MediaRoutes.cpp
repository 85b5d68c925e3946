// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/MediaRoutes.h"

#include "Service/Multipart.h"
#include "Service/Raster.h"
#include "Service/ServiceDate.h"
#include "Service/XmlWriter.h"

namespace quorbit::service {
namespace {

constexpr size_t kMaxPhoto = 4 * 1024 * 1024;

void uploadReply(Exchange& ex, int status, const std::string& body) {
  ex.response.status = status;
  ex.response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body, kXmlType);
}

// The message goes into the attribute unescaped, so it must hold no quote, ampersand or angle
// bracket; the callers pass fixed literals.
void uploadFailure(Exchange& ex, int status, int code, const char* message) {
  uploadReply(ex, status,
              "<rsp stat=\"fail\">\n\t<err code=\"" + std::to_string(code) + "\" msg=\"" + message +
                  "\" />\n</rsp>\n");
}

void upload(Exchange& ex) {
  auto boundary = multipartBoundary(ex.request.get_header_value(kOriginalContentType));
  auto form = boundary ? parseMultipart(ex.request.body, *boundary) : std::nullopt;
  if (!form) return uploadFailure(ex, 400, 1002, "Image not found");
  // The returned pointers lead into form, so they hold only while form lives unchanged.
  auto field = [&](const char* name) -> const FormPart* {
    auto it = form->find(name);
    return it == form->end() ? nullptr : &it->second;
  };
  const FormPart* user = field("username");
  const FormPart* password = field("password");
  // A missing field skips authenticate and ends in the same 401 as a refused sign-in.
  auto viewer =
      user && password ? ex.store.authenticate(user->content, password->content) : std::nullopt;
  if (!viewer) return uploadFailure(ex, 401, 1001, "Invalid twitter username or password");
  const FormPart* media = field("media");
  if (!media || media->content.empty()) return uploadFailure(ex, 400, 1002, "Image not found");
  // Exactly 4194304 bytes still pass; one byte more gives code 1004.
  if (media->content.size() > kMaxPhoto) {
    return uploadFailure(ex, 400, 1004, "Image larger than 4MB");
  }
  Photo photo;
  // The type comes from the leading bytes, not from the type the client declared for the part, and
  // photoImage later sends it as the Content-Type.
  if (!sniffImageType(media->content, photo.contentType)) {
    return uploadFailure(ex, 400, 1003, "Invalid image type");
  }
  photo.id = ex.store.nextPhotoId();
  photo.full = media->content;
  photo.thumb = media->content;
  if (!ex.store.addPhoto(photo, *viewer, nowSeconds())) {
    return uploadFailure(ex, 500, 1005, "Could not store the image");
  }
  uploadReply(ex, 200,
              "<rsp stat=\"ok\">\n <userid>" + std::to_string(*viewer) + "</userid>\n <mediaid>" +
                  photo.id + "</mediaid>\n <mediaurl>" + ex.base + "photo/" + photo.id +
                  "</mediaurl>\n</rsp>\n");
}

// GNU social's own upload: the account in the request's Basic credentials, the picture as the
// "media" field; the answer has the photo service's form.
void serverUpload(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto boundary = multipartBoundary(ex.request.get_header_value(kOriginalContentType));
  auto form = boundary ? parseMultipart(ex.request.body, *boundary) : std::nullopt;
  const FormPart* media = nullptr;
  if (form) {
    auto found = form->find("media");
    if (found != form->end()) media = &found->second;
  }
  if (!media || media->content.empty()) return uploadFailure(ex, 400, 1002, "No file uploaded.");
  if (media->content.size() > kMaxPhoto) {
    return uploadFailure(ex, 400, 1004, "That file is too big.");
  }
  Photo photo;
  if (!sniffImageType(media->content, photo.contentType)) {
    return uploadFailure(ex, 400, 1003, "Invalid image type");
  }
  photo.id = ex.store.nextPhotoId();
  photo.full = media->content;
  photo.thumb = media->content;
  if (!ex.store.addPhoto(photo, *viewer, nowSeconds())) {
    return uploadFailure(ex, 500, 1005, "Could not store the file.");
  }
  uploadReply(ex, 200,
              "<rsp stat=\"ok\">\n <mediaid>" + photo.id + "</mediaid>\n <mediaurl>" + ex.base +
                  "photo/" + photo.id + "</mediaurl>\n</rsp>\n");
}

void photoImage(Exchange& ex) {
  auto photo = ex.store.photo(ex.match(2));
  if (!photo) return ex.fail(404, "Not found");
  ex.response.set_content(ex.match(1) == "thumb" ? photo->thumb : photo->full, photo->contentType);
}

void photoPage(Exchange& ex) {
  std::string id = ex.match(1);
  if (!ex.store.photo(id)) return ex.fail(404, "Not found");
  std::string full = ex.base + "photo/show/full/" + id;
  ex.response.set_content("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Photo " +
                              id + "</title></head>\n<body><p><img src=\"" +
                              XmlWriter::escape(full) + "\" alt=\"photo\"></p></body></html>\n",
                          "text/html; charset=utf-8");
}

}  // namespace

void addMediaRoutes(RouteTable& routes, Pictures& pictures) {
  routes.post(R"(/photo/api/upload)", upload);
  if (routes.dialect() == Dialect::GnuSocial)
    routes.post(R"(/statusnet/media/upload)", serverUpload);
  routes.get(R"(/photo/show/(thumb|full)/([0-9a-z]{1,16}))", photoImage);
  routes.get(R"(/photo/([0-9a-z]{1,16}))", photoPage);
  routes.get(R"(/avatars/([A-Za-z0-9_]{1,20})_(normal|bigger|original)\.png)",
             [&pictures](Exchange& ex) {
               if (!ex.store.userByName(ex.match(1), 0)) return ex.fail(404, "Not found");
               std::string size = ex.match(2);
               int pixels = size == "normal" ? 48 : size == "bigger" ? 73 : 256;
               ex.response.set_content(pictures.avatar(ex.match(1), pixels), "image/png");
             });
  routes.get(R"(/images/bg\.png)",
             [](Exchange& ex) { ex.response.set_content(Pictures::background(), "image/png"); });
}

}  // namespace quorbit::service
