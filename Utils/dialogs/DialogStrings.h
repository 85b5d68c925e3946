// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource strings the library's compose, direct-message and retweet dialogs show.

namespace dialogs {

inline constexpr int kCaption = 150;           // every message box's caption
inline constexpr int kFindingPosition = 152;   // the text while a location post seeks a fix
inline constexpr int kMessageLabel = 197;      // "%s": the recipient
inline constexpr int kCharactersLeft = 208;    // "%d": the counter as a screen reader reads it
inline constexpr int kComposeTitle = 200;      // "%s": the user name
inline constexpr int kRetweetTitle = 201;      // "%s": the user name
inline constexpr int kFailure = 226;           // the general failure message
inline constexpr int kNoPosition = 227;        // no position could be had
inline constexpr int kMessageSent = 254;       // a direct message went out
inline constexpr int kPostKey = 317;           // the send key
inline constexpr int kRetweetKey = 318;        // the send key in retweet mode
inline constexpr int kLocationPost = 335;      // "%s": the short map link
inline constexpr int kMapLink = 336;           // "%s": the position text
inline constexpr int kSignInRefused = 1020;    // a send refused for the credentials
inline constexpr int kNotAPicture = 1021;      // the chosen file is no picture
inline constexpr int kPictureTooLarge = 1022;  // the chosen picture is over the service's limit
inline constexpr int kKeepDraft = 1026;        // Cancel with text: keep it as a draft?
inline constexpr int kServerSaid = 1100;       // "%s": the server's error text
inline constexpr int kQueued = 1110;           // a post went to the outbox

}  // namespace dialogs
