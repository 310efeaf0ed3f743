#pragma once

// The application's message box (caption "Corvane", owned by the main window) with the text
// of a string id; nothing is shown while there is no application object.
void AppMessageId(unsigned stringId, unsigned type);
