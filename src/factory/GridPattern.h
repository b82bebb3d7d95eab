#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The pattern generator's parameters, stored per sequence as its "Pattern" node. */
struct GridPattern
{
    /** The order in which the grid's cells light up. */
    enum Grain
    {
        horizontal = 1, // cell by cell, row after row
        vertical = 2,   // cell by cell, column after column
        row = 3,        // a whole row per step
        column = 4      // a whole column per step
    };

    int grain = horizontal;
    bool flipX = false;
    bool flipY = false;
    int repeat = 1;
    int block = 1;
    bool mirrorX = false;
    bool mirrorY = false;
    bool random = false;

    /** A new "Pattern" node: eight "Parameter" children with "id", "type" and
        "value", in field order. */
    juce::ValueTree toValueTree() const;

    /** Reads a "Pattern" node back. Children are matched by their exact "id";
        a later child overrides an earlier one and fields without a child keep
        their defaults. "type" is written for the plug-ins' sake but never read. */
    static GridPattern fromValueTree (const juce::ValueTree& pattern);
};
