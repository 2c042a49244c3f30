#include "MemoryReport.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

MemoryReport::Figures MemoryReport::figures() {
    Figures f;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        f.maxMemory = limit.rlim_cur;
    } else {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            f.maxMemory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    const struct mallinfo2 heap = mallinfo2();
    f.totalMemory = heap.arena + heap.hblkhd;
    f.freeMemory = heap.fordblks;
    return f;
}

QString MemoryReport::text(const Figures& f) {
    return QStringLiteral("Memory usage:\n\nmaxMemory: ") + QString::number(f.maxMemory) +
           QStringLiteral("\nfreeMemory: ") + QString::number(f.freeMemory) + QStringLiteral("\ntotalMemory: ") +
           QString::number(f.totalMemory) + QStringLiteral("\n");
}

void MemoryReport::reclaim() { malloc_trim(0); }
