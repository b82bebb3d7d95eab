// One edit as the preview makes it: setCurrentStep, which writes the step,
// prunes the whole document in save() and notifies the views.
#include <benchmark/benchmark.h>

#include "TestSupport.h"

#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"

namespace
{
void fillDocument (ChaseController& controller, int sequences, int steps, int ids)
{
    auto sequencesNode = controller.dataManager.loadTree (DataIdentifiers::Sequences);

    for (int s = 0; s < sequences; ++s)
    {
        auto sequence = controller.createSequence (s, steps - 1);
        auto stepsNode = sequence.getChildWithName (DataIdentifiers::Steps);

        for (int st = 0; st < steps; ++st)
        {
            juce::ValueTree step (DataIdentifiers::Step);
            step.setProperty ("index", st, nullptr);

            for (int i = 0; i < ids; ++i)
            {
                juce::ValueTree slice ("slice");
                slice.setProperty ("uniqueId", juce::int64 (1000000 + s * 7919 + st * 31 + i), nullptr);
                step.appendChild (slice, nullptr);
            }

            stepsNode.appendChild (step, nullptr);
        }
    }

    juce::ignoreUnused (sequencesNode);
}

void setCurrentStepWithSave (benchmark::State& state)
{
    // Each its own home: a controller writes its document when it goes, and
    // the next would open it and start from what the last one left.
    kintra::test::TemporaryHome home;
    ChaseController controller;
    fillDocument (controller, static_cast<int> (state.range (0)), 256, 20);

    StepSlices ids;
    for (int i = 0; i < 20; ++i)
        ids.add (juce::int64 (42 + i));

    controller.currentSequence = static_cast<int> (state.range (0)) / 2;
    controller.currentStep = 128;

    for (auto _ : state)
    {
        controller.setCurrentStep (ids);
        benchmark::ClobberMemory();
    }

    state.counters["sequences"] = static_cast<double> (state.range (0));
}
} // namespace

BENCHMARK (setCurrentStepWithSave)->Arg (16)->Arg (128)->Arg (512)->Unit (benchmark::kMillisecond);

//==============================================================================
// Every view update decodes the screens afresh from the document.
namespace
{
void getScreensFromDocument (benchmark::State& state)
{
    // Each its own home: a controller writes its document when it goes, and
    // the next would open it and start from what the last one left.
    kintra::test::TemporaryHome home;
    ChaseController controller;
    auto screensNode = controller.dataManager.loadTree (DataIdentifiers::Screens);
    const auto slicesPerScreen = static_cast<int> (state.range (0)) / 10;
    juce::Random random (7);

    for (int s = 0; s < 10; ++s)
    {
        Screen screen;
        screen.uniqueId = 1000 + s;
        screen.name = "Screen " + juce::String (s);

        for (int i = 0; i < slicesPerScreen; ++i)
        {
            Slice slice;
            slice.uniqueId = 100000 + s * slicesPerScreen + i;
            slice.name = "Slice " + juce::String (i);
            const auto x = random.nextFloat() * 1900.0f, y = random.nextFloat() * 1060.0f;
            using P = juce::Point<float>;
            slice.inputRect.add (P { x, y }, P { x + 20, y }, P { x + 20, y + 20 }, P { x, y + 20 });
            for (int p = 0; p < 4 + i % 5; ++p)
                slice.mask.add (P { x + float (p), y + float (p % 3) });
            screen.slices.add (slice);
        }

        screensNode.appendChild (screen.toValueTree(), nullptr);
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (controller.getScreens());

    state.counters["slices"] = static_cast<double> (controller.totalSliceCount);
}
} // namespace

BENCHMARK (getScreensFromDocument)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
