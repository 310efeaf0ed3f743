#pragma once

#include <cstdint>

// The jog dialogs' remembered choices: a record of the document, kept for the run of the
// program and never saved. Set Base Point, Tool Movement and Attach/Detach Tool get its address.
struct JogDialogState {
    // The jog pad's mode: 0 = 1 Step, 1 = 10 Steps, 2 = 100 Steps, 3 = Low Speed, 4 = High Speed.
    int stepMode = 3;
    // Set Base Point: rows of the base-point system, "here" axes and centre axes lists.
    int baseSystemIndex = 0;
    int hereAxesIndex = 4;
    int centreAxesIndex = 0;
    // Set Base Point: the ticked coordinate boxes, bit 0 X, bit 1 Y, bit 2 Z.
    std::uint8_t coordinateBits = 0;
    // Tool Movement: rows of the destination system and move-to lists, relative movement.
    int destinationIndex = 0;
    int moveToIndex = 4;
    int relative = 0;
    // Attach/Detach Tool: the chosen stocker.
    int stockerIndex = 0;
};
