#include "Shared/ui/WaitCursor.h"

#include "Platform/ui/Screen.h"

ScopedWaitCursor::ScopedWaitCursor() : previous_(ui::showWaitCursor()) {}

ScopedWaitCursor::~ScopedWaitCursor() { ui::restoreCursor(previous_); }
