// The process's resident memory (Linux), for the benchmarks that report the
// memory a piece of work needs of its own.
#pragma once

#include <fstream>
#include <string>

namespace kintra::bench
{
/** A field of /proc/self/status in MiB (VmRSS: now, VmHWM: the peak); -1
    when it cannot be read. */
inline double statusMiB (const char* field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind (field, 0) == 0)
            return std::stod (line.substr (std::string (field).size())) / 1024.0;

    return -1.0;
}

/** Measures the peak memory of what runs between its construction and
    peakAboveStartMiB: the process's peak is reset first (Linux's
    clear_refs), so whatever ran before does not hide it. */
struct PeakMemory
{
    PeakMemory()
    {
        std::ofstream ("/proc/self/clear_refs") << "5";
        start = statusMiB ("VmRSS:");
    }

    double peakAboveStartMiB() const { return statusMiB ("VmHWM:") - start; }

    double start = 0.0;
};
} // namespace kintra::bench
