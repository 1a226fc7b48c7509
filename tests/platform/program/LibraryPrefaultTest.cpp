#include "LibraryPrefault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <link.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Segment {
    std::uintptr_t start;
    std::uintptr_t end;
};

// The read-only segments of the loaded library whose file name holds name.
std::vector<Segment> readOnlySegments(const char* name)
{
    struct Search {
        const char* name;
        std::vector<Segment> found;
    } search{name, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, s.name))
                return 0;
            const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                if (h.p_type == PT_LOAD && !(h.p_flags & PF_W)) {
                    const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
                    s.found.push_back({(begin + page - 1) & ~(page - 1), (begin + h.p_memsz) & ~(page - 1)});
                }
            }
            return 0;
        },
        &search);
    return search.found;
}

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The faults taken reading every page of the segments, and the pages read.
std::pair<long, long> faultsReading(const std::vector<Segment>& segments)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    long pages = 0;
    const long before = minorFaults();
    for (const Segment& s : segments)
        for (std::uintptr_t at = s.start; at < s.end; at += page, ++pages)
            (void)*reinterpret_cast<const volatile unsigned char*>(at);
    return {minorFaults() - before, pages};
}

// Drops this process's mappings of the segments' pages (the file keeps them): each is read
// back from the page cache at its next use, as at a program's start.
void unmapPages(const std::vector<Segment>& segments)
{
    for (const Segment& s : segments)
        ::madvise(reinterpret_cast<void*>(s.start), s.end - s.start, MADV_DONTNEED);
}

} // namespace

// After the prefault the toolkit's code and constants are read without faulting them in, as
// they were once this process's mappings of them had gone.
TEST(LibraryPrefaultTest, TheLibrarysReadOnlyPagesAreMappedOnceItEnds)
{
    const std::vector<Segment> segments = readOnlySegments("libQt6Gui.so");
    ASSERT_FALSE(segments.empty());
    unmapPages(segments);
    const auto [without, pages] = faultsReading(segments);
    ASSERT_GT(without, 16) << "the kernel mapped " << pages << " pages without faults of their own";
    unmapPages(segments);
    {
        LibraryPrefault prefault({"libQt6Widgets.so", "libQt6Gui.so"});
    }
    const long with = faultsReading(segments).first;
    EXPECT_LT(with, without / 8) << "faults without the prefault: " << without << " for " << pages << " pages";
}
