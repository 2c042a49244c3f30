/*
 * Reads the process's memory limit, heap size and free heap, formats them as text, and asks glibc
 * to trim the heap.
 */
#include "MemoryReport.h"

#include <QFile>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

MemoryReport::Figures MemoryReport::figures() {
    Figures f;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        f.maxMemory = limit.rlim_cur;
    } else {
        // This runs when there is no address-space limit; physical memory is pages × page size,
        // e.g. 4,000,000 × 4096 = 16,384,000,000 bytes.
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            f.maxMemory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    const struct mallinfo2 heap = mallinfo2();
    // arena counts the bytes the main heap got from the system, and hblkhd counts blocks mapped
    // separately for large allocations.
    f.totalMemory = heap.arena + heap.hblkhd;
    f.freeMemory = heap.fordblks;
    if (f.totalMemory == 0) {
        // Another allocator serves malloc (a sanitizer, say): the process's resident memory
        // stands in for the heap, with nothing known to be free in it.
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly)) {
            // statm's second field is resident pages; "5000 1200 …" with 4096-byte pages gives
            // 4,915,200.
            const QList<QByteArray> fields = statm.readAll().split(' ');
            const long pageSize = sysconf(_SC_PAGESIZE);
            if (fields.size() > 1 && pageSize > 0)
                f.totalMemory = fields[1].toULongLong() * static_cast<std::uint64_t>(pageSize);
        }
        f.freeMemory = 0;
    }
    return f;
}

QString MemoryReport::text(const Figures& f) {
    return QStringLiteral("Memory usage:\n\nmaxMemory: ") + QString::number(f.maxMemory) +
           QStringLiteral("\nfreeMemory: ") + QString::number(f.freeMemory) + QStringLiteral("\ntotalMemory: ") +
           QString::number(f.totalMemory) + QStringLiteral("\n");
}

// A pad of 0 keeps nothing spare at the top of the heap.
void MemoryReport::reclaim() { malloc_trim(0); }
