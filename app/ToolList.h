#pragma once

#include <string>

#include "app/ToolRecordArray.h"
#include "machine/MachineProfile.h"

// Fills the list with the tools whose shank fits the spindle unit (within 0.00002 mm of its
// range): first the operator's tools of the user folder, then the supplied ones of the standard
// folder, each in name order. A supplied tool whose file name the user folder also holds is left
// out, so a tool is listed once, the user's copy first. False when a record cannot be added; the
// list then keeps the tools added so far.
bool LoadToolList(CToolRecordArray& list, const std::string& userToolFolder,
                  const std::string& toolFolder, const SpindleProfile& spindle);
