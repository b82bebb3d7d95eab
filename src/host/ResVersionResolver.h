#pragma once

#include <juce_core/juce_core.h>

/** Where the host, Resolume Arena, keeps its files for a host version. */
class ResVersionResolver
{
public:
    ResVersionResolver() = delete;

    /** The host's folder in the user's documents: "Resolume Arena" for 7,
        "Resolume Arena 6" for 6, the documents folder itself for anything
        else. Whether it exists is not checked. */
    static juce::File getAppFolder (int hostVersion);
};
