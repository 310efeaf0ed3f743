#include "machine/CCG770.h"

int CCG770::ReadUserBlocks() {
    if (m_updateMode) {
        return 8;
    }
    for (const std::uint8_t code :
         {slot::kReadUsr3Prof, slot::kReadUsr4Prof, slot::kReadUsr5Prof}) {
        Transact(code, 0, 0, nullptr, 0);
    }
    return 0;
}
