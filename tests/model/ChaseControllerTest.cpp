/*
 * Exercises ChaseController's core model: steps kept sparsely as ValueTree nodes in dataManager,
 * the ranges of sequences and steps, undo transactions, pruning on save, cursor movement across
 * steps and sequences, listener notifications, achievements counted along the way and the delayed,
 * sparse document write. The fixture registers two RecordingViews on one shared log, A then B, so
 * each test can check which notices went out and in what order. Tests set currentSequence and
 * currentStep directly before calling the controller, so most expectations depend on where the
 * cursor stands at that moment.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ControllerTestSupport.h"
#include "TestSupport.h"
#include "achievements/Achievements.h"

using namespace kintra::test;

namespace
{
struct ControllerFixture : ::testing::Test
{
    ControllerFixture()
    {
        // Registration order decides log order: A before B.
        controller.addListener (&first);
        controller.addListener (&second);
    }

    // Declared before the views that keep a reference to it, so it exists when they are built.
    std::vector<std::string> log;
    ChaseController controller;
    RecordingView first { log, "A" }, second { log, "B" };
};

// Both views hearing of a step change, in registration order.
const std::vector<std::string> stepToBoth { "A:step", "B:step" };
} // namespace

//==============================================================================
TEST_F (ControllerFixture, StepsAreStoredSparselyAndReadBackInOrder)
{
    // Duplicates and order inside a step are kept as given: {5, 7, 5} reads back unchanged.
    controller.setStep (0, 2, { 5, 7, 5 });
    EXPECT_EQ (controller.getStep (0, 2), (StepSlices { 5, 7, 5 }));
    // Unset steps and unset sequences read back empty.
    EXPECT_TRUE (controller.getStep (0, 3).isEmpty());
    EXPECT_TRUE (controller.getStep (4, 0).isEmpty());

    controller.setStep (0, 2, { 9 });
    EXPECT_EQ (controller.getStep (0, 2), (StepSlices { 9 }));
    // Only step 2 has a node; sequences and steps keep "last" at 15, that is 16 entries, and the
    // default name counts from 1 for index 0.
    EXPECT_EQ (sequencesXml (controller),
               "<sequences last=\"15\"><sequence index=\"0\" name=\"Sequence 1\"><steps last=\"15\">"
               "<step index=\"2\"><slice uniqueId=\"9\"/></step></steps></sequence></sequences>");
    EXPECT_TRUE (log.empty()) << "setStep neither saves nor notifies";
}

TEST_F (ControllerFixture, SetStepRaisesTheRangesToIncludeTheStep)
{
    // Writing outside the ranges raises them: sequence 20 and step 40 become the last indices.
    controller.setStep (20, 40, { 1 });
    EXPECT_EQ (controller.getLastSequenceIndex(), 20);
    // getLastStepIndex reads the current sequence, so the cursor is moved there first.
    controller.currentSequence = 20;
    EXPECT_EQ (controller.getLastStepIndex(), 40);
}

TEST_F (ControllerFixture, SetStepIsOneUndoableTransaction)
{
    // Two transactions on step 0; undo must revert only the second.
    controller.setCurrentStep ({ 1, 2 });
    controller.setCurrentStep ({ 3 });

    auto& undo = ChaseControllerTestAccess::undoManager (controller);
    EXPECT_EQ (undo.getUndoDescription(), "Set Step");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (controller.getStep (0, 0), (StepSlices { 1, 2 }));

    // setLastStep is a transaction of its own; undoing it restores the default 15.
    controller.setLastStep (7);
    EXPECT_EQ (undo.getUndoDescription(), "Set Steps");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (controller.getLastStepIndex(), 15);
}

TEST_F (ControllerFixture, SetLastStepBounds)
{
    struct Case { int last; bool applied; bool showOff; };
    // 0 to 1023 are applied, -1 and 1024 are not; ShowOff is counted from 63 upward, so 62 does
    // not count it and 63 does.
    const Case cases[] { { -1, false, false }, { 1024, false, false }, { 0, true, false },
                         { 62, true, false }, { 63, true, true }, { 1023, true, true } };

    for (const auto& c : cases)
    {
        std::vector<std::string> own;
        // A fresh controller per case, so an achievement counted in one case cannot carry into the
        // next.
        ChaseController fresh;
        RecordingView view { own, "V" };
        fresh.addListener (&view);
        // A non-default starting value, so a rejected call shows as the index staying at 7.
        fresh.setLastStep (7);
        // Drops the setup call's notice so only the case's own one remains.
        own.clear();

        fresh.setLastStep (c.last);
        EXPECT_EQ (fresh.getLastStepIndex(), c.applied ? c.last : 7) << c.last;
        EXPECT_EQ (own, c.applied ? std::vector<std::string> { "V:step" } : std::vector<std::string>{}) << c.last;
        EXPECT_EQ (counted (fresh, Achievements::ShowOff), c.showOff) << c.last;
    }
}

TEST_F (ControllerFixture, SetLastStepPullsTheCursorBack)
{
    controller.currentStep = 9;
    // The cursor is pulled back to the new last step, 9 to 5; raising the last step afterwards
    // leaves it at 5.
    controller.setLastStep (5);
    EXPECT_EQ (controller.currentStep, 5);

    controller.setLastStep (12);
    EXPECT_EQ (controller.currentStep, 5);
}

TEST_F (ControllerFixture, SavePrunesDefaultSequencesEmptyStepsAndStepsBeyondLast)
{
    // 15 is the default, so sequence 0 has nothing to keep and no node is written.
    controller.setLastStep (15);
    EXPECT_EQ (sequencesOf (controller).getNumChildren(), 0) << "a default sequence leaves no node";

    // A non-default last step, 3, keeps a node.
    controller.setLastStep (3);
    EXPECT_EQ (sequencesOf (controller).getNumChildren(), 1);

    // A renamed sequence with default steps stays.
    controller.currentSequence = 2;
    // Sequence 2 is back at the default and is pruned by the save below.
    controller.setLastStep (15);
    // A name set on sequence 5 makes it non-default, so it survives the save.
    controller.createSequence (5, 0).setProperty ("name", "Intro", nullptr);
    controller.save();
    EXPECT_TRUE (controller.dataManager.getSequenceTree (5).isValid());
    EXPECT_FALSE (controller.dataManager.getSequenceTree (2).isValid());

    // Steps beyond "last" and empty steps go; a sequence without "last" on its steps is never default.
    controller.currentSequence = 0;
    // Step 2 holds a slice, step 1 is written empty.
    controller.setStep (0, 2, { 4 });
    controller.setStep (0, 1, {});
    auto steps = controller.dataManager.getSequenceTree (0).getChildWithName (DataIdentifiers::Steps);
    // With last forced to 1, step 2 lies beyond it; the save removes it, and removes step 1 for
    // being empty.
    steps.setProperty (DataIdentifiers::Count, 1, nullptr);
    controller.save();
    EXPECT_FALSE (controller.dataManager.getStepTree (controller.dataManager.getSequenceTree (0), 2).isValid());
    EXPECT_FALSE (controller.dataManager.getStepTree (controller.dataManager.getSequenceTree (0), 1).isValid());

    auto bare = controller.createSequence (9, 0);
    // Without a "last" count the sequence is not treated as default and is kept even with no
    // steps.
    bare.getChildWithName (DataIdentifiers::Steps).removeProperty (DataIdentifiers::Count, nullptr);
    controller.save();
    EXPECT_TRUE (controller.dataManager.getSequenceTree (9).isValid());
}

TEST_F (ControllerFixture, EmptyStepOnASequenceWithoutNodeOnlyRaisesTheLastSequenceIndex)
{
    controller.currentSequence = 30;
    // An empty step writes no node but still raises the last sequence index to 30.
    controller.setCurrentStep ({});
    EXPECT_EQ (sequencesOf (controller).getNumChildren(), 0);
    EXPECT_EQ (controller.getLastSequenceIndex(), 30);
}

TEST_F (ControllerFixture, SkipToSequence)
{
    // Out of range either way: nothing moves and nobody hears of it. A
    // negative index would end up as a sequence node the plug-ins read.
    for (int outside : { 513, -1, std::numeric_limits<int>::min() })
    {
        // The cursor step is set to 2 on each pass, so any reset to step 0 by a rejected skip
        // would show.
        controller.currentStep = 2;
        controller.skipToSequence (outside);
        EXPECT_EQ (controller.currentSequence, 0) << outside;
        EXPECT_EQ (controller.currentStep, 2) << outside;
    }
    EXPECT_TRUE (log.empty());
    // The step written after the rejected skips lands in sequence index 0, confirming the cursor
    // never moved.
    controller.setCurrentStep ({ 5 });
    EXPECT_EQ (sequencesOf (controller).getChild (0).getProperty ("index"), juce::var (0));
    // Clears the step again and resets the cursor for the next part.
    controller.setCurrentStep ({});
    controller.currentStep = 0;

    // Same sequence, cursor on step 0: nothing is written, the views only hear of the sequence.
    controller.setLastStep (7);
    const auto before = sequencesXml (controller);
    log.clear();
    controller.skipToSequence (0);
    EXPECT_EQ (log, (std::vector<std::string> { "A:sequence", "B:sequence" }));
    EXPECT_EQ (sequencesXml (controller), before);

    log.clear();
    // 16 lies beyond the last sequence, 15, so the range grows to 16 and More is counted, while
    // the empty sequence writes no node.
    controller.skipToSequence (16);
    EXPECT_EQ (controller.currentSequence, 16);
    EXPECT_EQ (controller.getLastSequenceIndex(), 16);
    EXPECT_FALSE (controller.dataManager.getSequenceTree (16).isValid()) << "the empty sequence leaves no node";
    EXPECT_TRUE (counted (controller, Achievements::More));
    EXPECT_EQ (log, (std::vector<std::string> { "A:step", "B:step", "A:sequence", "B:sequence" }));

    // From a step other than 0 the cursor goes back to step 0 of the new sequence.
    controller.currentStep = 4;
    controller.setCurrentStep ({ 11 });
    log.clear();
    controller.skipToSequence (3);
    EXPECT_EQ (controller.currentStep, 0);
    EXPECT_EQ (log, (std::vector<std::string> { "A:step", "B:step", "A:sequence", "B:sequence" }));
    // The step written on sequence 16 is still there after the skip.
    EXPECT_EQ (controller.getStep (16, 4), (StepSlices { 11 }));
}

TEST_F (ControllerFixture, SkipToNextStep)
{
    // With last 2 the steps are 0, 1 and 2, so from 2 the cursor wraps to 0.
    controller.setLastStep (2);
    controller.currentStep = 2;
    log.clear();
    controller.skipToNextStep();
    EXPECT_EQ (controller.currentStep, 0) << "wraps after the last step";
    EXPECT_EQ (log, stepToBoth);

    // From 0 it moves on to 1.
    controller.skipToNextStep();
    EXPECT_EQ (controller.currentStep, 1);

    controller.setLastStep (1023);
    controller.currentStep = 999;
    log.clear();
    controller.skipToNextStep();
    EXPECT_EQ (controller.currentStep, 999);
    EXPECT_TRUE (log.empty());

    // A single-step sequence: the cursor stays at 0 and no notice goes out.
    controller.setLastStep (0);
    controller.currentStep = 0;
    log.clear();
    controller.skipToNextStep();
    EXPECT_EQ (controller.currentStep, 0);
    EXPECT_TRUE (log.empty());
}

TEST_F (ControllerFixture, CursorBeyondTheRangesWritesAnEmptyStep)
{
    // A document edited elsewhere may leave the cursor outside the sequence.
    sequencesOf (controller).setProperty (DataIdentifiers::Count, 2, nullptr);
    // Sequence 5 lies past the stored last sequence index of 2.
    controller.currentSequence = 5;
    // Moving the cursor writes an empty step on sequence 5, which raises the last sequence index
    // from 2.
    controller.skipToNextStep();
    EXPECT_EQ (controller.currentStep, 1);
    EXPECT_EQ (controller.getLastSequenceIndex(), 15) << "a created sequence never leaves the range below 16";
    EXPECT_EQ (log, stepToBoth);
}

TEST_F (ControllerFixture, NotificationsGoToEveryViewInRegistrationOrder)
{
    // A third view with its own log, registered twice.
    std::vector<std::string> ownLog;
    RecordingView twice { ownLog, "T" };
    controller.addListener (&twice);
    controller.addListener (&twice);
    // addListener hands the view its controller.
    EXPECT_EQ (twice.controller, &controller);

    controller.setCurrentStep ({ 1 });
    EXPECT_EQ (log, stepToBoth);
    // Registered twice, the view is notified twice for each change.
    EXPECT_EQ (ownLog, (std::vector<std::string> { "T:step", "T:step" }));

    log.clear();
    // A slice toggle sends "slices" notices.
    controller.sliceToggled (1, false, false);
    EXPECT_EQ (log, (std::vector<std::string> { "A:slices", "B:slices" }));

    log.clear();
    // With factoryActive clear, runFactory sends only sequence notices.
    controller.runFactory();
    EXPECT_EQ (log, (std::vector<std::string> { "A:sequence", "B:sequence" }));
}

TEST (ControllerSave, CountsFourToTheFloorAtExactlyFourFourStepSequences)
{
    // Each sequence gets Count 3, that is last step index 3 and four steps; FourToTheFloor is
    // counted only for exactly four such sequences.
    for (const auto& [fourStepSequences, expected] : { std::pair { 3, false }, { 4, true }, { 5, false } })
    {
        TemporaryHome home; // the controller before wrote its document when it went
        ChaseController c;
        for (int i = 0; i < fourStepSequences; ++i)
            c.createSequence (i, 0).getChildWithName (DataIdentifiers::Steps).setProperty (DataIdentifiers::Count, 3, nullptr);

        c.save();
        EXPECT_EQ (counted (c, Achievements::FourToTheFloor), expected) << fourStepSequences;
    }
}

TEST (ControllerSave, CountsFullHouseAtExactlySixteenSequenceNodes)
{
    // Named nodes are not default, so the save keeps them all; FullHouse is counted only for
    // exactly 16.
    for (const auto& [nodes, expected] : { std::pair { 15, false }, { 16, true }, { 17, false } })
    {
        TemporaryHome home; // the controller before wrote its document when it went
        ChaseController c;
        for (int i = 0; i < nodes; ++i)
            c.createSequence (i, 0).setProperty ("name", "kept", nullptr);

        c.save();
        EXPECT_EQ (counted (c, Achievements::FullHouse), expected) << nodes;
    }
}

TEST (ControllerSave, CountsMarathonAfterMoreThanTwentyThreeHours)
{
    // Just below and just above 23 hours: 82795 s does not count, 82801 s does.
    for (const auto& [secondsRunning, expected] : { std::pair { 23 * 3600 - 5, false }, { 23 * 3600 + 1, true } })
    {
        ChaseController c;
        // Backdates the start time so that at save the run appears to have lasted that long.
        ChaseControllerTestAccess::setStartTimeMs (c, juce::Time::currentTimeMillis() - juce::int64 (secondsRunning) * 1000);
        c.save();
        EXPECT_EQ (counted (c, Achievements::Marathon), expected) << secondsRunning;
    }
}

TEST_F (ControllerFixture, DocumentIsWrittenASecondLaterInItsSparseForm)
{
    const auto file = controller.dataManager.documentFile;
    // Lets the initial write finish, so the next wait sees the write caused below.
    ASSERT_TRUE (waitForWrite (controller));

    controller.currentSequence = 1;
    controller.currentStep = 2;
    // Ids are written as given: a negative one and one too large for 32 bits both come through.
    controller.setCurrentStep ({ 7, -3, 4611686018427387904LL });
    // Sets the last step back to the default 15 after the step is written, so the steps node
    // carries last="15".
    controller.setLastStep (15);
    ASSERT_TRUE (waitForWrite (controller));

    // Sequence 1 is named "Sequence 2", its index plus one; the file has CRLF line ends, two-space
    // indentation and no empty sequences or steps.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<Kintra version=\"3.2.0\">\r\n"
               "  <sequences last=\"15\">\r\n"
               "    <sequence index=\"1\" name=\"Sequence 2\">\r\n"
               "      <steps last=\"15\">\r\n"
               "        <step index=\"2\">\r\n"
               "          <slice uniqueId=\"7\"/>\r\n"
               "          <slice uniqueId=\"-3\"/>\r\n"
               "          <slice uniqueId=\"4611686018427387904\"/>\r\n"
               "        </step>\r\n"
               "      </steps>\r\n"
               "    </sequence>\r\n"
               "  </sequences>\r\n"
               "</Kintra>\r\n");
}
