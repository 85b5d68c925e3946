// SPDX-License-Identifier: GPL-3.0-or-later
// The system's font configuration library keeps caches for the life of the process, which the leak
// checker of the address-sanitizer build would report at exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
