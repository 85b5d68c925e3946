// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of quorbit-inspect. Each takes its arguments (after the command's name), writes one
// JSON object (or, for html and urlencode, the bare text) to stdout and returns the exit status.
#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int inspectTimeline(const Arguments& args);
int inspectUser(const Arguments& args);
int inspectUserList(const Arguments& args);
int inspectDate(const Arguments& args);
int inspectHtml(const Arguments& args);
int inspectGet(const Arguments& args);
int inspectFetch(const Arguments& args);
int inspectConversation(const Arguments& args);
int inspectSetting(const Arguments& args);
int inspectUrlEncode(const Arguments& args);
int inspectEntry(const Arguments& args);
int inspectPost(const Arguments& args);
int inspectDirectMessage(const Arguments& args);
int inspectRetweet(const Arguments& args);
int inspectUpload(const Arguments& args);
int inspectShorten(const Arguments& args);
int inspectConfig(const Arguments& args);
int inspectOutbox(const Arguments& args);
int inspectMute(const Arguments& args);

// Prints a usage error to stderr; exit status 2.
int usageError(const std::string& message);
// Writes the JSON text and a line end to stdout; exit status 0.
int printJson(const std::string& json);
