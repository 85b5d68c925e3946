// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HTML fragment the status view shows for a status text: angle brackets escaped, web links and
// mentions (found in the text as written, before the escaping; an angle bracket ends them) as
// anchors, one thumbnail paragraph per photo link. The status view recognises the
// anchors' forms when they are tapped, so the forms below are a contract with it:
//   <a href="LINK">LINK</a>   LINK the link, mention, hashtag or group as written ("@", "#" or "!"
//                             included); a double quote of it is "&quot;" inside the href value.
//                             A hashtag or group starts a word and runs over letters, digits and
//                             "_" ("#tag," links "#tag")
//   <p><a href='twitpic://ID'><img border='0' src='PHOTO/show/thumb/ID' /></a></p>
//                             after the text, one per photo link in text order; an apostrophe of ID
//                             is "&#39;" in both values
#include <string>
#include <string_view>

#include "Exe/views/PhotoService.h"

// Shows the wait cursor while it works. Always returns a fragment. Photo links are those of site
// (the default site without one).
std::u16string RenderStatusHtml(std::u16string_view text);
std::u16string RenderStatusHtml(std::u16string_view text, const PhotoSite& site);

// The punctuation that can end a link: space ! # % & ' ( ) * , - . : ; ? @ [ ] { }
bool IsLinkStopChar(char16_t c);

// For a link to the photo service: true, and id = the link's text after its last "/" (the whole
// link when it has none). False for any other link, id unchanged.
bool PhotoIdFromLink(std::u16string_view link, std::u16string& id);
bool PhotoIdFromLink(std::u16string_view link, std::u16string& id, std::u16string_view domain);
