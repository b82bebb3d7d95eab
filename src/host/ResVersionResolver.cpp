/*
 * Maps host version 7 or 6 to its folder in the user's documents; any other version gets the
 * documents folder itself.
 */
#include "host/ResVersionResolver.h"

juce::File ResVersionResolver::getAppFolder (int hostVersion)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    switch (hostVersion)
    {
        case 7:  return documents.getChildFile ("Resolume Arena");
        case 6:  return documents.getChildFile ("Resolume Arena 6");
        default: return documents;
    }
}
