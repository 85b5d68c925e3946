// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one wait of the user-interface thread for the workers of its lists and dialogs. The workers
// hand their list operations, message boxes and prompts to that thread and wait for them, so the
// thread serves those while it waits; in between it sleeps until a worker hands it something or a
// worker ends, and tests again then.
#include <functional>

// Any thread, as the very last act of a worker that the user-interface thread may wait for (after
// it stopped counting as running): wakes the wait so that it tests again.
void WorkerEnded();

// User-interface thread: returns once running() is false, tested at the start and after each
// round of serving. running may also tell workers to stop; it is called on this thread only.
void WaitForWorkersToEnd(const std::function<bool()>& running);
