/*
 * Makes KintraApplication the framework's application object, created and run at start.
 */
#include "app/KintraApplication.h"

START_JUCE_APPLICATION (KintraApplication)
