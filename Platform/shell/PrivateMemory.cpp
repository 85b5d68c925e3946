// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/shell/PrivateMemory.h"

#include <sys/prctl.h>

namespace shell {

HRESULT keepMemoryPrivate() {
  if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) return E_FAIL;
  return memoryIsPrivate() ? S_OK : E_FAIL;
}

bool memoryIsPrivate() { return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace shell
