// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A platform error number as a result code: 0x80070000 with the number's low 16 bits. A number
// that is not positive carries no cause, so it becomes the general failure rather than a code
// that would read as success.
#include "Platform/base/Result.h"

namespace device {

constexpr HRESULT errorCode(int error) {
  if (error <= 0) return E_FAIL;
  return static_cast<HRESULT>(0x80070000u | (static_cast<unsigned>(error) & 0xFFFFu));
}

}  // namespace device
