#include "platform/PumpMessages.h"

#include <QCoreApplication>

namespace platform {

void PumpMessages() {
    QCoreApplication::processEvents();
}

}  // namespace platform
