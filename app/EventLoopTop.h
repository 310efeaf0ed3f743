#pragma once

// True when no wait is dispatching events and no modal dialog runs its loop: the code that
// runs now has nothing of the machine or the document on the stack beneath it, so it may
// replace the machine object or end the document.
bool AtTopOfEventLoop();
