#pragma once
// Counts every allocation of the process, so benchmarks of per-frame and
// per-query paths can show they make none. Replaces the global operator
// new/delete: include it in one benchmark file per binary only.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<std::size_t> allocations{0};
}  // namespace bench

// GCC pairs the replaced operator new with the library's delete and warns
// about malloc/free; the replacements below are a matched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
