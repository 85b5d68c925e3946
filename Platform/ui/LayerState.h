// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: the state of the layer for the whole process. The program and the
// library each carry a copy of the layer's code, but there is one application object; the first
// copy to start keeps the state on it, and every later copy uses that state, so window handles,
// registered messages, the test seam and the hand-over to the user-interface thread are the same
// for both.
#include <map>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "Platform/ui/Controls.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Window.h"

namespace ui::detail {

class Dispatcher;

struct LayerState {
  std::thread::id uiThread;
  Dispatcher* dispatcher = nullptr;
  std::unordered_set<const PlatformWindow*> live;
  std::vector<PlatformWindow*> retired;
  int deliveryDepth = 0;
  std::map<std::u16string, MessageId> registeredNames;
  ModalHook modalHook;
  html::ImageLoader imageLoader;
  // How long a newly shown dialog or box ignores keys (KeyGuard.cpp).
  int keyGuardMilliseconds = 250;
  std::u16string lastPassingLine;
};

// Valid once initialize() has succeeded; used on the user-interface thread only, except for the
// dispatcher, which guards itself.
LayerState& layer();

}  // namespace ui::detail
