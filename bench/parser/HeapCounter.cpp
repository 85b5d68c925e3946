// SPDX-License-Identifier: GPL-3.0-or-later
// Replaces the C allocator's entry points with counting ones that hand on to glibc's own.
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

// Constant-initialised, so allocations made before static constructors run are counted too.
std::atomic<std::size_t> current{0};
std::atomic<std::size_t> highest{0};

void added(void* p) {
  if (!p) return;
  // fetch_add returns the old total, so the block is added again: 100 held plus a 24-byte block
  // gives 124. Usable size is counted because free receives only the pointer and must subtract the
  // same figure.
  const std::size_t now =
      current.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t seen = highest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once this total is stored or another thread
  // has recorded one at least as high.
  while (now > seen && !highest.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

void removed(void* p) {
  if (p) current.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  void* p = __libc_malloc(size);
  added(p);
  return p;
}

void* calloc(std::size_t count, std::size_t size) {
  void* p = __libc_calloc(count, size);
  added(p);
  return p;
}

void* realloc(void* old, std::size_t size) {
  // The old size must be read before the call, which may release the block. With size 0, glibc
  // frees it and returns null, so nothing is added back.
  removed(old);
  void* p = __libc_realloc(old, size);
  if (p) {
    added(p);
  } else if (old && size != 0) {
    added(old);  // the old block is still held
  }
  return p;
}

void free(void* p) {
  removed(p);
  __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
  void* p = __libc_memalign(alignment, size);
  added(p);
  return p;
}

// Passes through memalign above, which does the counting once.
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"

namespace heap {

std::size_t inUse() { return current.load(std::memory_order_relaxed); }
std::size_t peak() { return highest.load(std::memory_order_relaxed); }
// Starts from the bytes still held, so the peak covers them even if nothing more is allocated.
void resetPeak() { highest.store(current.load(std::memory_order_relaxed)); }

}  // namespace heap
