#pragma once
// Counts heap allocations of the whole program by replacing the global operator new.
// Include it in exactly one source file of a benchmark program; read the count before and
// after the frames you measure.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long long> allocationCount{0};

inline long long Allocations() { return allocationCount.load(std::memory_order_relaxed); }

} // namespace bench

// g++ 12 sees malloc and free meet through the inlined replacements and takes them for a
// mismatched pair; they are the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
