#pragma once

class ChaseController;

/** How views learn of changes: the controller calls one of these on every
    registered view, in registration order. */
class UpdateableComponent
{
public:
    virtual ~UpdateableComponent() = default;

    /** The current step's content, the cursor or the step count changed. */
    virtual void updateStep() {}

    /** The current sequence, its name, its grid or its generated steps may have changed. */
    virtual void updateSequence() {}

    /** The screens and slices were loaded or imported. */
    virtual void updateStage() {}

    /** A slice or a screen was hidden or shown. */
    virtual void updateSlices() {}

    /** Set when the view is registered; not owned. */
    ChaseController* controller = nullptr;
};
