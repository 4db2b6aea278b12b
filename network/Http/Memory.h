#pragma once
// A body buffer from the C allocator (malloc/realloc/free), never null after construction.
// The bytes are not terminated.
#include <cstdint>

#include "NetWorkExport.h"

namespace Http {

class NETWORK_API Memory {
public:
    Memory();
    Memory(const Memory& other);
    // Takes the buffer; the source is left without one (null pointer, size unchanged).
    Memory(Memory&& other);
    // Two owners of one buffer would free it twice.
    Memory& operator=(const Memory&) = delete;
    Memory& operator=(Memory&&) = delete;
    virtual ~Memory();

    // Same buffer and same size; contents are not compared.
    bool operator==(const Memory& other) const;

    char* MemoryAddr() const;
    // Stores a new buffer (from malloc) without freeing the old one; the destructor frees it.
    void MemoryAddr(char* buffer);
    std::uint32_t Size() const;
    // Stores the number only; the buffer is not touched.
    void Size(std::uint32_t size);

private:
    char* buffer_;
    std::uint32_t size_;
};

#if defined(__i386__)
static_assert(sizeof(Memory) == 12, "Memory: vtable, buffer, size");
#endif

}  // namespace Http
