// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/http/Reachability.h"

namespace reachability {
namespace {

thread_local bool unreachable = false;

}  // namespace

bool lastUnreachable() { return unreachable; }

void clear() { unreachable = false; }

void noteNoAnswer() { unreachable = true; }

void noteStatus(std::u16string_view status) {
  unreachable = status == u"502" || status == u"503" || status == u"504";
}

}  // namespace reachability
