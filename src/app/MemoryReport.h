#pragma once
// The About dialog's hidden diagnostics: the process's memory figures and a request to hand
// unused heap memory back to the system at once.
#include <QString>
#include <cstdint>

class MemoryReport {
public:
    struct Figures {
        // The most memory the process may use: its address-space limit, else the physical memory.
        std::uint64_t maxMemory = 0;
        // The free part of the heap the allocator holds.
        std::uint64_t freeMemory = 0;
        // The heap memory the allocator holds (arena and separately mapped blocks); the
        // resident memory when the C library's allocator is not in use.
        std::uint64_t totalMemory = 0;
    };

    static Figures figures();
    // "Memory usage:\n\nmaxMemory: <n>\nfreeMemory: <n>\ntotalMemory: <n>\n".
    static QString text(const Figures& figures);
    // Returns unused heap memory to the system.
    static void reclaim();
};
