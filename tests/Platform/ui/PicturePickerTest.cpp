// SPDX-License-Identifier: GPL-3.0-or-later
// The picture chooser, answered through the modal seam as a person would answer it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "Platform/res/Resources.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/PicturePicker.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"

namespace {

namespace fs = std::filesystem;

class PicturePickerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
    ASSERT_TRUE(ui::initialize());
  }
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable array; folder_ copies the result
    // before the array goes out of scope.
    char pattern[] = "/tmp/quorbit-picker-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    std::ofstream(folder_ / "photo.png", std::ios::binary) << "\x89PNG";
  }
  void TearDown() override {
    ui::setModalHook({});
    fs::remove_all(folder_);
  }
  std::u16string path(const char* name) const {
    // Widens byte by byte, which is right for ASCII only; the folder and file names used here are
    // ASCII.
    const std::string p = (folder_ / name).string();
    return std::u16string(p.begin(), p.end());
  }
  // Answers the next chooser with the steps, once it is up.
  void answer(std::function<void()> steps) {
    ui::setModalHook([steps](const ui::ModalEvent& event) {
      if (event.kind == ui::ModalEvent::Kind::FileChooser) {
        EXPECT_EQ(event.caption, res::string(1024));
        // pickImageFile does not return until the chooser is answered, so the steps are posted for
        // the event loop that runs meanwhile.
        ui::postToUiThread(steps);
      }
      return 0;
    });
  }

  fs::path folder_;
};

TEST_F(PicturePickerTest, GivesTheChosenFileOrNothing) {
  // A value that neither outcome may keep: a choice replaces it, and leaving the chooser empties
  // the string instead of keeping the earlier path.
  std::u16string chosen = u"stale";
  answer([this] { EXPECT_TRUE(ui::testing::chooseFileInChooser(path("photo.png"))); });
  EXPECT_TRUE(ui::pickImageFile(chosen));
  EXPECT_EQ(chosen, path("photo.png"));

  answer([] { EXPECT_TRUE(ui::testing::leaveChooser()); });
  EXPECT_FALSE(ui::pickImageFile(chosen));
  EXPECT_EQ(chosen, u"");
  EXPECT_FALSE(ui::testing::leaveChooser());  // none open any more
}

}  // namespace
