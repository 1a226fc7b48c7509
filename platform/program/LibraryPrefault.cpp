#include "LibraryPrefault.h"

#include "PageMapIn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <link.h>
#include <unistd.h>

namespace {

struct Range {
    std::uintptr_t start;
    std::uintptr_t end;
};

struct Search {
    const std::vector<std::string>* names;
    std::uintptr_t page;
    std::vector<Range> ranges;
};

bool isNamed(const char* file, const std::vector<std::string>& names)
{
    return file && *file && std::any_of(names.begin(), names.end(), [file](const std::string& name) {
               return std::strstr(file, name.c_str()) != nullptr;
           });
}

int collectReadOnlySegments(dl_phdr_info* info, std::size_t, void* data)
{
    auto& search = *static_cast<Search*>(data);
    if (!isNamed(info->dlpi_name, *search.names))
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
            continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        search.ranges.push_back(
            {begin & ~(search.page - 1), (begin + segment.p_memsz + search.page - 1) & ~(search.page - 1)});
    }
    return 0;
}

} // namespace

LibraryPrefault::LibraryPrefault(const std::vector<std::string>& names)
{
    // The segments are listed under the loader's lock and touched after it, so the program's
    // own loading of plugins meanwhile does not wait for the touching.
    Search search{&names, std::uintptr_t(::sysconf(_SC_PAGESIZE)), {}};
    ::dl_iterate_phdr(collectReadOnlySegments, &search);
    if (search.ranges.empty())
        return;
    m_thread = std::thread([ranges = std::move(search.ranges)] {
        for (const Range& range : ranges)
            PageMapIn::range(range.start, range.end, PageMapIn::Access::Read);
    });
}

LibraryPrefault::~LibraryPrefault()
{
    if (m_thread.joinable())
        m_thread.join();
}
