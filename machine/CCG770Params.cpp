#include "machine/CCG770.h"
#include "machine/MachineStatus.h"

namespace {

constexpr int kMachineCoordinates = 10;
constexpr int kFactoryBlocks = 1;
constexpr int kUserBlocks = 2;

}  // namespace

int CCG770::ReadFactoryBlocks() {
    MachineStatus scratch;
    QueryStatus(&scratch, kMachineCoordinates);
    if (m_updateMode) {
        return 8;
    }
    for (const std::uint8_t code : {slot::kReadFct2Prof, slot::kReadFct3Prof}) {
        Transact(code, 0, 0, nullptr, 0);
    }
    return 0;
}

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

int CCG770::ReloadParameters(int flags) {
    if (m_updateMode) {
        return 8;
    }
    if (flags & kFactoryBlocks) {
        ReadFactoryBlocks();
    }
    if (flags & kUserBlocks) {
        ReadUserBlocks();
    }
    if (flags & (kFactoryBlocks | kUserBlocks)) {
        ReadFactoryBlocks();
        ReadUserBlocks();
    }
    LoadAll(m_settings);
    return 0;
}
