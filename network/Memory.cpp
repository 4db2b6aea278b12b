/*
 * Owns a malloc'd body buffer and its byte count. A copy duplicates the bytes into a fresh block,
 * a move hands the pointer over, and the destructor frees whatever pointer is held.
 */
#include "Http/Memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Http {
namespace {

// The buffer is never null: at least one byte, even for an empty body.
char* AllocateBody(std::uint32_t size) {
    // malloc(0) may return null, so an empty body still gets one byte; this keeps MemoryAddr
    // non-null for Memory() and for copies of empty bodies.
    char* buffer = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (!buffer) throw std::bad_alloc();
    return buffer;
}

}  // namespace

Memory::Memory() : buffer_(AllocateBody(1)), size_(0) {}

Memory::Memory(const Memory& other) : buffer_(AllocateBody(other.size_)), size_(other.size_) {
    if (size_ > 0) std::memcpy(buffer_, other.buffer_, size_);
}

// The source's null pointer makes its own later free a no-op.
Memory::Memory(Memory&& other) : buffer_(other.buffer_), size_(other.size_) { other.buffer_ = nullptr; }

Memory::~Memory() {
    std::free(buffer_);
    buffer_ = nullptr;
}

bool Memory::operator==(const Memory& other) const { return buffer_ == other.buffer_ && size_ == other.size_; }

char* Memory::MemoryAddr() const { return buffer_; }
void Memory::MemoryAddr(char* buffer) { buffer_ = buffer; }
std::uint32_t Memory::Size() const { return size_; }
void Memory::Size(std::uint32_t size) { size_ = size; }

}  // namespace Http
