// Puts every input a fuzz target kept (the files of one folder) through the
// target's own body, as libFuzzer runs one input: the bytes in a buffer of
// exactly their size, the target's checks and the sanitizers it was built
// with, and a time limit for each input. The ordinary test run builds one such
// program per target, so what stopped the fuzzer stops the test run too.
//
//   NAME_replay FOLDER [seconds per input]
//
// Exits with 77 (the test is reported as skipped) when the folder is missing
// or holds no file, naming it: a replay that read nothing must not pass as one
// that did.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
extern "C" __attribute__ ((weak)) int LLVMFuzzerInitialize (int* argc, char*** argv);

/** The logo target's custom mutator calls libFuzzer's own; a replay never
    mutates, but the name must link. */
extern "C" __attribute__ ((weak)) size_t LLVMFuzzerMutate (uint8_t*, size_t size, size_t)
{
    return size;
}

namespace
{
namespace fs = std::filesystem;

constexpr int skipped = 77;

std::vector<fs::path> inputsIn (const fs::path& folder)
{
    std::vector<fs::path> inputs;
    std::error_code error;

    for (const auto& entry : fs::directory_iterator (folder, error))
        if (entry.is_regular_file())
            inputs.push_back (entry.path());

    std::sort (inputs.begin(), inputs.end());
    return inputs;
}

std::vector<char> bytesOf (const fs::path& file)
{
    std::ifstream stream (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };
}

/** Ends the run when one input takes longer than the limit, as libFuzzer's
    -timeout does: a hang must fail, not wait for the test's own timeout. */
class Watchdog
{
public:
    explicit Watchdog (std::chrono::seconds limitToUse) : limit (limitToUse)
    {
        watcher = std::thread ([this] { watch(); });
    }

    ~Watchdog()
    {
        ended.store (true);
        watcher.join();
    }

    void start (const fs::path& input)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        current = input.string();
        startedAt.store (now());
    }

    void stop() { startedAt.store (idle); }

private:
    static constexpr std::int64_t idle = -1;

    static std::int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void watch()
    {
        while (! ended.load())
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            const std::lock_guard<std::mutex> lock (mutex);
            const auto started = startedAt.load();

            if (started != idle && now() - started > std::chrono::milliseconds (limit).count())
            {
                std::fprintf (stderr, "TIMEOUT: %s ran longer than %lld s\n", current.c_str(), static_cast<long long> (limit.count()));
                std::_Exit (1);
            }
        }
    }

    const std::chrono::seconds limit;
    std::mutex mutex;
    std::string current;
    std::atomic<std::int64_t> startedAt { idle };
    std::atomic<bool> ended { false };
    std::thread watcher;
};

/** A HOME of the replay's own, so that a body that writes where the user's
    files live never reaches the real ones. */
fs::path ownHome()
{
    auto pattern = (fs::temp_directory_path() / "kintra-replay-XXXXXX").string();

    if (::mkdtemp (pattern.data()) == nullptr)
        return {};

    ::setenv ("HOME", pattern.c_str(), 1);
    return pattern;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER [seconds per input]\n", argv[0]);
        return 2;
    }

    const fs::path folder (argv[1]);
    const auto inputs = inputsIn (folder);

    if (inputs.empty())
    {
        std::printf ("SKIPPED: no kept findings in %s\n", folder.c_str());
        return skipped;
    }

    const auto home = ownHome();

    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize (&argc, &argv);

    Watchdog watchdog (std::chrono::seconds (argc > 2 ? std::atoi (argv[2]) : 10));

    for (const auto& input : inputs)
    {
        std::fprintf (stderr, "Running: %s\n", input.c_str());
        const auto bytes = bytesOf (input);

        // A buffer of exactly the input's size, so reading past its end is caught.
        const auto data = std::make_unique<uint8_t[]> (bytes.size());
        std::copy (bytes.begin(), bytes.end(), data.get());

        watchdog.start (input);
        LLVMFuzzerTestOneInput (data.get(), bytes.size());
        watchdog.stop();
    }

    std::printf ("%zu kept inputs of %s replayed\n", inputs.size(), folder.c_str());

    if (! home.empty())
        fs::remove_all (home);

    return 0;
}
