// The peer of the template benchmark in a plain process: no Qt, nothing but the file's read
// and pugixml's parse, as the reader does them (read whole, parsed in place).
//   template_file_pugixml first <file>   the milliseconds of the process's first parse
//   template_file_pugixml peak <file>    the process's peak resident size after it, in kB
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool parse(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    void* buffer = size > 0 ? pugi::get_memory_allocation_function()(size_t(size)) : nullptr;
    const bool read = buffer && std::fread(buffer, 1, size_t(size), file) == size_t(size);
    std::fclose(file);
    if (!read)
        return false;
    pugi::xml_document document;
    return bool(document.load_buffer_inplace_own(buffer, size_t(size)));
}

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const auto start = std::chrono::steady_clock::now();
    if (!parse(argv[2]))
        return 3;
    const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (std::strcmp(argv[1], "first") == 0)
        std::printf("%.3f\n", milliseconds);
    else
        std::printf("%ld\n", peakKilobytes());
    return 0;
}
