// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hooks that point the client at a test server and record what the client asks of the program.
#include <string>
#include <vector>

#include "Exe/net/ServiceClientHooks.h"

class FakeHooks : public ServiceClientHooks {
 public:
  std::u16string apiBase() const override { return base; }
  std::int32_t timelineCount() const override { return count; }

  HRESULT askSignIn(OptionalText userName, OptionalText password) override {
    calls.push_back("askSignIn " + show(userName) + " " + (password ? "password" : "none"));
    return S_OK;
  }
  HRESULT rememberSignIn(OptionalText userName, OptionalText password) override {
    calls.push_back("rememberSignIn " + show(userName) + " " + (password ? "password" : "none"));
    return rememberResult;
  }
  HRESULT showOneTimeMessage(std::int32_t id) override {
    calls.push_back("showOneTimeMessage " + std::to_string(id));
    return S_OK;
  }
  HRESULT purgeCache(std::u16string_view folder, bool deleteEveryFile) override {
    calls.push_back("purgeCache " + show(folder) + (deleteEveryFile ? " all" : " some"));
    return S_OK;
  }
  void showWaitCursor(bool shown) override { calls.push_back(shown ? "wait" : "restore"); }

  std::u16string base = u"http://127.0.0.1:1/";
  std::int32_t count = 20;
  // Returned by rememberSignIn after the call is logged, so a test can make that step fail.
  HRESULT rememberResult = S_OK;
  std::vector<std::string> calls;

 private:
  // Narrows each UTF-16 unit to one char, so only ASCII text reads back unchanged.
  static std::string show(OptionalText text) {
    return text ? std::string(text->begin(), text->end()) : "none";
  }
};
