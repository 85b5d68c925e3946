// SPDX-License-Identifier: GPL-3.0-or-later
// ThreadSanitizer and Qt's painter: Qt splits a large fill across the threads of its own pool and
// hands the work over with futexes, which the sanitizer cannot see. Qt is not instrumented, so the
// only accesses of its code the sanitizer sees are those of the C library calls it makes (malloc,
// free, memmove); ignoring those calls from Qt's libraries silences the pool without hiding any
// access made by our own code.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n";
}
#endif
