#pragma once

// The jog dialogs' remembered choices, a record of the document kept for the run of the program
// (never saved) and handed by address to the dialogs that use it.
struct JogDialogState {
    int stockerIndex = 0;  // Attach/Detach Tool: the chosen stocker, 0 to 3
};
