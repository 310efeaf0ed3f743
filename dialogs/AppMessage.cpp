/*
 * Forwards a message box request to the application object, if there is one.
 */
#include "dialogs/AppMessage.h"

#include "app/CCorvaneApp.h"

void AppMessageId(unsigned stringId, unsigned type) {
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        app->MessageBoxIdType(stringId, type);
    }
}
