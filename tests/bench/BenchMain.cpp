// Benchmark runner: one JUCE environment for the whole process, as the app has.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "TestSupport.h"

int main (int argc, char** argv)
{
    // The controller opens and writes documents under HOME: never the real one.
    kintra::test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
