// SPDX-License-Identifier: GPL-3.0-or-later
// The program and the library each carry a copy of the window layer; both must act as one.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"

namespace {

using DialogEntry = int (*)(const char*, WindowHandle, int*);
using MessageEntry = unsigned (*)();

// Calls the library's copy first from a worker thread and then from this one, with a window and a
// modal hook that belong to the program's copy.
TEST(CopiesTest, TheLibrarysCopySharesHandlesMessagesAndTheSeam) {
  const std::string bundle = std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc";
  ASSERT_TRUE(res::load(bundle));
  ASSERT_TRUE(ui::initialize());
  void* library = dlopen(QUORBIT_BIN_DIR "/libui_second_copy.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto dialog = reinterpret_cast<DialogEntry>(dlsym(library, "secondCopyDialog"));
  auto message = reinterpret_cast<MessageEntry>(dlsym(library, "secondCopyMessage"));
  ASSERT_TRUE(dialog && message);

  WindowHandle owner = ui::createWindow(u"owner", ui::defaultWindowProc, nullptr);
  int seen = 0;
  // Runs inside each dialog in place of a person: it types into an edit and presses Escape, which
  // makes the dialog return IDCANCEL.
  ui::setModalHook([&](const ui::ModalEvent& event) {
    ++seen;
    ui::testing::typeText(ui::control(event.window, 651), u"carol");
    ui::testing::pressKey(event.window, VK_ESCAPE);
    return 0;
  });
  // The library's first call comes from a worker: its copy still runs dialogs on this thread.
  int ownerKnown = 0;
  int fromWorker = 0;
  std::thread worker([&] { fromWorker = dialog(bundle.c_str(), owner, &ownerKnown); });
  while (seen < 1) ui::testing::processEvents();
  // Joined only after the loop above has handled the dialog: the worker waits for this thread to
  // run it, so joining earlier would block both.
  worker.join();
  EXPECT_EQ(fromWorker, IDCANCEL);
  EXPECT_EQ(ownerKnown, 1) << "the program's handles are valid in the library";

  EXPECT_EQ(dialog(bundle.c_str(), owner, &ownerKnown), IDCANCEL);
  EXPECT_EQ(seen, 2) << "the program's seam answers the library's dialogs";
  // Both copies must get the same number for the same name, or a message sent by one would be
  // unknown to the other.
  EXPECT_EQ(message(), ui::registerWindowMessage(u"{30FA7F83-FEDB-4558-8351-1D4281618C0B}"));
  // The hook refers to local variables, so it is removed before they go out of scope.
  ui::setModalHook({});
  ui::destroyWindow(owner);
}

}  // namespace
