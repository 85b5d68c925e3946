// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/RefusalText.h"

#include "Exe/binding/UtilsBinding.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"

namespace {

constexpr int kServerSaid = 1100;
// Room for any error text the transport keeps (it cuts them at 500 units).
constexpr std::int32_t kErrorRoom = 512;

}  // namespace

std::optional<ServerRefusal> libraryRefusal() {
  char16_t said[kErrorRoom] = {};
  if (UtilsBinding::LastServerError(said, kErrorRoom) != S_OK || said[0] == u'\0') {
    return std::nullopt;
  }
  return ServerRefusal{{}, said};
}

std::u16string refusalText(const std::optional<ServerRefusal>& refusal, int fallbackId) {
  if (!refusal) return std::u16string(res::string(fallbackId));
  return text::formatted(res::string(kServerSaid), {refusal->text});
}
