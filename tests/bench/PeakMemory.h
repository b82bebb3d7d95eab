// The process's resident memory (Linux), for the benchmarks that report the
// memory a piece of work needs of its own, and for the tests that bound it.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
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

/** What a piece of work costs of its own: its peak resident memory above
    its start, and the processor time it takes; negative when it could not
    be measured. */
struct OwnCost
{
    double peakMiB = -1.0;
    double processorMs = -1.0;
};

/** Runs the work once in a forked child and measures it there. The child
    starts with the parent's resident pages, less the free heap it gives back
    first, so only what the work adds is counted; the process's own peak
    would also hold whatever ran before. */
inline OwnCost ownCost (const std::function<void()>& work)
{
    int fds[2];
    OwnCost cost;

    if (::pipe (fds) != 0)
        return cost;

    auto processorMs = [] {
        rusage usage {};
        ::getrusage (RUSAGE_SELF, &usage);
        const auto ms = [] (const timeval& t) { return static_cast<double> (t.tv_sec) * 1000.0 + static_cast<double> (t.tv_usec) / 1000.0; };
        return ms (usage.ru_utime) + ms (usage.ru_stime);
    };

    const auto pid = ::fork();

    if (pid == 0)
    {
        ::close (fds[0]);
        ::malloc_trim (0);
        const PeakMemory memory; // the peak starts again from here
        const auto startMs = processorMs();
        work();
        const OwnCost measured { memory.peakAboveStartMiB(), processorMs() - startMs };
        [[maybe_unused]] const auto written = ::write (fds[1], &measured, sizeof (measured));
        ::_exit (0);
    }

    ::close (fds[1]);

    if (pid < 0 || ::read (fds[0], &cost, sizeof (cost)) != static_cast<ssize_t> (sizeof (cost)))
        cost = {};

    ::close (fds[0]);

    if (pid > 0)
        ::waitpid (pid, nullptr, 0);

    return cost;
}
} // namespace kintra::bench
