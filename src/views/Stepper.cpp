#include "views/Stepper.h"

#include "achievements/Achievements.h"
#include "model/ChaseController.h"

Stepper::Stepper (ChaseController*& controllerOfOwner)
    : controller (controllerOfOwner)
{
}

Stepper::~Stepper()
{
    while (! buttons.isEmpty())
        buttons.removeLast();
}

//==============================================================================
void Stepper::updateButtons()
{
    // A rebuild in the middle of a copy drag deletes the pressed button, and
    // its release never comes: the gesture ends here, with its guide and its
    // pending multi-copy.
    stopTimer();
    sourceStep = -1;
    targetStep = -1;
    multiCopy = false;

    if (onCopyEnd)
        onCopyEnd();

    while (! buttons.isEmpty())
        buttons.removeLast();

    buttons.clear();

    if (controller != nullptr)
    {
        for (int i = 0; i <= controller->getLastStepIndex(); ++i)
        {
            auto* button = buttons.add (std::make_unique<StepperButton> (juce::String (i + 1), i));
            button->setRadioGroupId (1);
            button->setClickingTogglesState (true);
            // The arrow keys belong to the window's step navigation.
            button->setWantsKeyboardFocus (false);
            button->addListener (this);
            button->onPress = [this, i] { copyPressed (i); };
            button->onDrag = [this] (const juce::MouseEvent& e) { copyDragged (e); };
            button->onRelease = [this] { copyReleased(); };
            addAndMakeVisible (button);
        }
    }

    resized();
}

void Stepper::paint (juce::Graphics&)
{
}

void Stepper::resized()
{
    const auto top = getHeight() / 2 - buttonSize / 2;

    for (auto* button : buttons)
        button->setBounds (button->index * buttonSize, top, buttonSize, buttonSize);
}

//==============================================================================
void Stepper::buttonClicked (juce::Button* button)
{
    // The radio group also reports the buttons it switches off.
    if (! button->getToggleState() || controller == nullptr)
        return;

    const auto index = buttons.indexOf (static_cast<StepperButton*> (button));

    // Steps beyond the thousandth cannot take the cursor; the click already
    // lit the button, and the row must keep showing where the cursor is.
    if (index < 0 || index > 999)
    {
        showCursorStep (button);
        return;
    }

    if (controller->currentStep == index)
        return;

    controller->currentStep = index;

    if (controller->getLastStepIndex() >= index
        && controller->currentSequence <= controller->getLastSequenceIndex())
        tellViewsStepChanged();
    else
        controller->setCurrentStep ({});
}

void Stepper::showCursorStep (juce::Button* refused)
{
    // Quietly: the radio group switches the refused button off in turn.
    if (auto* cursorButton = buttons[controller->currentStep])
        cursorButton->setToggleState (true, juce::dontSendNotification);
    else
        refused->setToggleState (false, juce::dontSendNotification);
}

void Stepper::tellViewsStepChanged()
{
    // Index loop: a view may register another one while it is told.
    for (int i = 0; i < controller->listeners.size(); ++i)
        controller->listeners.getUnchecked (i)->updateStep();
}

//==============================================================================
void Stepper::copyPressed (int index)
{
    // A press starts a new gesture: what an earlier drag pointed at must not
    // be copied by a drag that never reaches a step.
    sourceStep = index;
    targetStep = -1;
    multiCopy = false;
}

void Stepper::copyDragged (const juce::MouseEvent& e)
{
    // Only the part of the row that the viewport shows counts: a step
    // scrolled out of sight must not take a copy the user cannot see.
    auto visibleRow = getLocalBounds();

    if (auto* shownArea = getParentComponent())
        visibleRow = visibleRow.getIntersection (getLocalArea (shownArea, shownArea->getLocalBounds()));

    if (! visibleRow.contains (e.getEventRelativeTo (this).getPosition()))
    {
        if (onCopyEnd)
            onCopyEnd();

        targetStep = -1;
        return;
    }

    juce::Array<int> centres;

    for (auto* button : buttons)
    {
        if (button->getLocalBounds().contains (e.getEventRelativeTo (button).getPosition()))
        {
            targetStep = button->index;

            if (button == e.eventComponent)
            {
                if (onCopyEnd)
                    onCopyEnd();

                return;
            }

            button->copyTarget = true;
            button->repaint();

            // Every movement over a target starts the rest again.
            stopTimer();
            multiCopy = false;
            startTimer (restBeforeMultiCopyMs);
        }
        else
        {
            button->copyTarget = false;
            button->repaint();
        }

        centres.add (button->getX() + button->getWidth() / 2);
    }

    if (onCopyDrag)
        onCopyDrag (centres, sourceStep, targetStep);

    repaint();
}

void Stepper::timerCallback()
{
    multiCopy = true;
    stopTimer();

    if (onMultiCopyArmed)
        onMultiCopyArmed();
}

void Stepper::copyReleased()
{
    const auto target = targetStep;
    const auto source = sourceStep;

    if (controller != nullptr && target != -1 && source != -1 && target != source)
    {
        auto& c = *controller;
        const auto sequence = c.currentSequence;
        const auto step = c.getStep (sequence, source);

        if (multiCopy)
        {
            const auto distance = std::abs (target - source);

            if (c.getLastStepIndex() >= 0)
            {
                // Starts with the source onto itself; every further pass lands
                // one distance on, wrapping round the end of the sequence.
                for (int k = 0; k <= c.getLastStepIndex(); k += distance)
                    c.setStep (sequence, (source + k) % (c.getLastStepIndex() + 1), step);
            }

            if (distance == 1)
                c.achievementManager.getAchievement (Achievements::Level)->trigger();
            else if (distance == 3)
                c.achievementManager.getAchievement (Achievements::Waltzing)->trigger();
        }
        else
        {
            c.setStep (sequence, target, step);
        }

        c.save();
        tellViewsStepChanged();

        // Posted: the target becomes the cursor's step once this press has
        // been handled completely.
        if (auto* button = buttons[target])
            button->triggerClick();

        sourceStep = -1;
        targetStep = -1;
    }

    if (onCopyEnd)
        onCopyEnd();

    stopTimer();
}
