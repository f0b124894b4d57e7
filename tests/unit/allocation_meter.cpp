#include "allocation_meter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> highest{0};

// Each block carries its size in front of it, aligned as malloc aligns, so that a delete that is
// not told the size can take it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size)
{
    void* block = std::malloc(size + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = held.fetch_add(size) + size;
    std::size_t top = highest.load();
    while (now > top && !highest.compare_exchange_weak(top, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void release(void* memory) noexcept
{
    if (!memory) return;
    void* block = static_cast<char*>(memory) - kHeader;
    held.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace

// The other forms (nothrow, sized) call these.
void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    release(memory);
}

void operator delete[](void* memory) noexcept
{
    release(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    release(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    release(memory);
}

AllocationMeter::AllocationMeter() : start_(held.load())
{
    highest.store(start_);
}

std::size_t AllocationMeter::peak() const
{
    return highest.load() - start_;
}
