// The document store at the scale of an LED wall: the delayed write after an
// edit, the worst wait of the message loop in the seconds after an edit, and
// what start costs, at 1,000, 10,000 and 30,000 slices imported from a setup
// in the host's own layout.
//
// The window paths need an X display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include "LedWall.h"
#include "TestSupport.h"

#include "app/MainContentComponent.h"
#include "model/ChaseController.h"
#include "toolkit/DialogManager.h"
#include "views/Preview.h"
#include "views/SliceButton.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
using kintra::test::TemporaryHome;

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

/** The chase document a wall of that size makes once imported, made once
    per size and run. */
const juce::String& wallDocument (int slices)
{
    static std::map<int, juce::String> made;

    if (auto found = made.find (slices); found != made.end())
        return found->second;

    TemporaryHome home;
    kintra::test::layLedWallSetup (slices);
    juce::String text;
    {
        ChaseController controller;
        controller.loadSettings();
        controller.dataManager.flushPendingWrite();
        text = controller.dataManager.documentFile.loadFileAsString();
    }
    return made[slices] = text;
}

/** A home whose preferences name a wall document of that size, as a later
    start finds it. */
struct HomeWithWall
{
    explicit HomeWithWall (int slices)
    {
        const auto& text = wallDocument (slices);
        kintra::test::layLedWallSetup (slices);
        document = kintra::test::documents().getChildFile ("Kintra/Wall.xml");
        kintra::test::writeFile (document, text);
        kintra::test::writeFile (kintra::test::documents().getChildFile ("Kintra/preferences/preferences.xml"),
                                 "<preferences><lastusedfile fullpathname=\"" + document.getFullPathName()
                                     + "\"/><app version=\"3.2.0.d\"/></preferences>");
    }

    TemporaryHome home;
    juce::File document;
};

StepSlices everyNth (int slices, int n, int offset)
{
    StepSlices ids;
    for (int i = offset; i < slices; i += n)
        ids.add (kintra::test::ledWallFirstSliceId + i);
    return ids;
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0;

    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

//==============================================================================
/** The delayed write one second after an edit (one step set): its time on
    the message thread (the timer's callback, which makes the text and hands
    it on), and as the counter landedMs the median time until the document
    and the preferences are on disk. Arg 1: 0 for a document just imported
    (numbers as numbers), 1 for one opened from its file (numbers as text). */
void delayedWriteAfterEdit (benchmark::State& state)
{
    const auto slices = (int) state.range (0);
    HomeWithWall wall (slices);

    // A first start instead: the setup is imported into a new document. With
    // the preferences still naming the removed document, the start would
    // post its notice of the fallback, and the next benchmark would show it.
    if (state.range (1) == 0)
    {
        wall.document.deleteFile();
        DataManager::getPrefFile().deleteFile();
    }

    ChaseController controller;
    controller.loadSettings();
    controller.dataManager.flushPendingWrite();
    int round = 0;
    std::vector<double> landed;

    for (auto _ : state)
    {
        controller.setCurrentStep (everyNth (slices, 7, round++ % 7));
        const auto start = nowMs();
        controller.dataManager.timerCallback();
        const auto handedOn = nowMs();
        controller.dataManager.flushPendingWrite();
        landed.push_back (nowMs() - start);
        state.SetIterationTime ((handedOn - start) / 1000.0);
    }

    state.counters["landedMs"] = median (landed);
    state.counters["MB"] = (double) controller.dataManager.documentFile.getSize() / 1.0e6;
}

/** The first delayed write after the document was opened at start: arg 1
    of 1 after the message loop ran for the window's first second, when the
    pieces of the text are made ahead; 0 for an edit before that. */
void firstDelayedWriteAfterOpen (benchmark::State& state)
{
    const auto slices = (int) state.range (0);
    HomeWithWall wall (slices);

    for (auto _ : state)
    {
        ChaseController controller;
        if (state.range (1) != 0)
            kintra::test::pumpFor (1000);
        controller.setCurrentStep ({ kintra::test::ledWallFirstSliceId });
        const auto start = nowMs();
        controller.dataManager.timerCallback();
        state.SetIterationTime ((nowMs() - start) / 1000.0);
    }
}

//==============================================================================
/** The message loop for three seconds after an edit while the pointer goes
    from slice to slice: the longest wait between two hover steps of a 5 ms
    timer, beyond its period. The delayed write falls into that time; the
    counters say when the worst wait fell and how long the worst one was
    while the write was due (0.9 to 1.5 s after the edit).

    A virtual machine stops its threads now and then for tens of
    milliseconds, so a wait on the clock can be the machine's and not ours:
    arg 1 of 0 runs the same three seconds with no edit, which gives the
    machine's own worst wait to hold the figures against. */
void worstWaitAfterEdit (benchmark::State& state)
{
    const auto slices = (int) state.range (0);
    HomeWithWall wall (slices);
    ChaseController controller;
    Preview preview (&controller);
    controller.addListener (&preview);
    controller.loadSettings();
    controller.dataManager.flushPendingWrite();
    kintra::test::pumpFor (100);

    struct Hover : juce::Timer
    {
        void timerCallback() override
        {
            const auto now = nowMs();
            if (last > 0)
            {
                const auto wait = now - last - 5.0;
                if (wait > worst)
                {
                    worst = wait;
                    worstAt = now - editAt;
                }

                // The delayed write is due one second after the edit.
                if (now - editAt > 900.0 && now - editAt < 1500.0)
                    aroundWrite = juce::jmax (aroundWrite, wait);
            }
            last = now;

            if (auto* previous = buttons[index])
                previous->setState (juce::Button::buttonNormal);
            index = (index + 97) % buttons.size();
            buttons[index]->setState (juce::Button::buttonOver);
        }

        juce::Array<SliceButton*> buttons;
        int index = 0;
        double editAt = 0, last = 0, worst = 0, worstAt = 0, aroundWrite = 0;
    } hover;

    for (auto* button : preview.sliceButtons)
        hover.buttons.add (button);

    const bool edit = state.range (1) != 0;
    double worst = 0, worstAt = 0, aroundWrite = 0;
    int round = 0;

    for (auto _ : state)
    {
        hover.editAt = nowMs();
        if (edit)
            controller.setCurrentStep (everyNth (slices, 5, round++ % 5));
        hover.last = 0;
        hover.worst = 0;
        hover.aroundWrite = 0;
        hover.startTimer (5);
        kintra::test::pumpFor (3000);
        hover.stopTimer();
        if (hover.worst > worst)
        {
            worst = hover.worst;
            worstAt = hover.worstAt;
        }
        aroundWrite = juce::jmax (aroundWrite, hover.aroundWrite);
        state.SetIterationTime (hover.worst / 1000.0);
    }

    // Where the worst wait fell (ms after the edit), and the worst wait while
    // the delayed write was due: on a loaded machine the worst of three
    // seconds is often the machine's, not ours.
    state.counters["worstMs"] = worst;
    state.counters["worstAtMs"] = worstAt;
    state.counters["aroundWriteMs"] = aroundWrite;
}

//==============================================================================
/** Start with a wall document named in the preferences: opening the
    document (the controller), then the whole window content, as the
    application builds it. The first delayed write is its own case above. */
void startOpenDocument (benchmark::State& state)
{
    HomeWithWall wall ((int) state.range (0));

    for (auto _ : state)
    {
        const auto start = nowMs();
        ChaseController controller;
        state.SetIterationTime ((nowMs() - start) / 1000.0);
        controller.dataManager.stopTimer();
    }
}

void startToWindowContent (benchmark::State& state)
{
    if (! kintra::test::hasDisplay())
    {
        state.SkipWithError ("needs an X display (xvfb-run)");
        return;
    }

    HomeWithWall wall ((int) state.range (0));

    for (auto _ : state)
    {
        const auto start = nowMs();
        auto content = std::make_unique<MainContentComponent>();
        state.SetIterationTime ((nowMs() - start) / 1000.0);
        content->chaseController->dataManager.stopTimer();
        content.reset();
        kintra::test::pumpFor (50);
    }
}
} // namespace

BENCHMARK (delayedWriteAfterEdit)
    ->ArgsProduct ({ { 1000, 10000, 30000 }, { 0, 1 } })
    ->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (firstDelayedWriteAfterOpen)
    ->ArgsProduct ({ { 1000, 10000, 30000 }, { 0, 1 } })
    ->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (worstWaitAfterEdit)
    ->ArgsProduct ({ { 1000, 10000, 30000 }, { 0, 1 } })
    ->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (startOpenDocument)
    ->Arg (1000)->Arg (10000)->Arg (30000)
    ->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (startToWindowContent)
    ->Arg (1000)->Arg (10000)->Arg (30000)
    ->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
