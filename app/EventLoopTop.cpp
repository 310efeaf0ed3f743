/*
 * Combines the message pump's nesting depth with Qt's modal-widget check.
 */
#include "app/EventLoopTop.h"

#include <QApplication>

#include "platform/PumpMessages.h"

bool AtTopOfEventLoop() {
    return platform::PumpDepth() == 0 && QApplication::activeModalWidget() == nullptr;
}
