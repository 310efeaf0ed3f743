/*
 * Plays the parameter and error-log side of the machine for the simulator, with the settings
 * record m_settings standing in for the machine's own memory. Saving copies chosen fields from the
 * caller's record into m_settings, and loading copies them back the other way. SaveAll and LoadAll
 * chain the single steps, while the two clear calls put default values into the same record. The
 * error log and the parameter image are made up on each read, so clearing the log or writing an
 * image changes nothing.
 */
#include <algorithm>
#include <cstring>

#include "machine/CCG770Sim.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"

namespace {

// The parameter image: five blocks of 152, 168, 184, 60 and 24 bytes.
constexpr int kParamImageSize = 152 + 168 + 184 + 60 + 24;
constexpr int kTransferDone = 1;

// The fixed error log: eight entries of five words and the position word.
constexpr int kErrorLogWords = 41;
constexpr int kErrorLogEntries = 8;
constexpr int kWordsPerEntry = 5;
// Eight entries of five words; the 41st word, the position, is not part of this count.
constexpr int kErrorLogCount = 40;

constexpr double kDefaultSensorHeight = 20.0;
constexpr double kDefaultAccel = 0.1;

constexpr const char* kSelfCheckItems[] = {
    "DRAM check",        "FLASH ROM check",   "X axis load check", "Y axis load check",
    "Z axis load check", "A axis load check", "H8S voltage check", "external port check",
};
constexpr const char* kAxisACheck = "A axis load check";
// Bit 3 of m_unitFlags, value 8.
constexpr int kAxisAUnit = 1 << 3;

// The machine's own settings, which the simulated machine keeps in its settings record.
void CopyMachineFields(const MachineParam& from, MachineParam& to) {
    to.nMachineID = from.nMachineID;
    to.vCompXYZ = from.vCompXYZ;
    to.vCompABC = from.vCompABC;
    to.bCutterCompType = from.bCutterCompType;
    to.eCalcType = from.eCalcType;
    to.bSkipOpBlock = from.bSkipOpBlock;
    to.dAccel = from.dAccel;
    to.dZ0SensorHeight = from.dZ0SensorHeight;
    to.ulSpindleRevHour = from.ulSpindleRevHour;
    to.ulSpindleRevSec = from.ulSpindleRevSec;
}

// The factory calibration and the spindle's running time.
void CopySpindleCalibration(const MachineParam& from, MachineParam& to) {
    to.vBaseCompXYZ = from.vBaseCompXYZ;
    to.vBaseCompABC = from.vBaseCompABC;
    to.ulSpindleRevHour = from.ulSpindleRevHour;
    to.ulSpindleRevSec = from.ulSpindleRevSec;
}

}  // namespace

int CCG770Sim::ClearError() {
    return 0;
}

// Words beyond the caller's capacity are left out.
int CCG770Sim::ReadErrorLog(int* words, int& entries, int& wordsPerEntry, int capacity) {
    // The log has fixed contents: with five words to an entry, index 6 is the second word of the
    // second entry and index 10 the first word of the third. The position word at index 40 stays
    // 0.
    int image[kErrorLogWords] = {};
    image[0] = 0x8000;
    image[6] = 1024;
    image[10] = 0x8000;
    if (words) {
        // The clamp keeps the copy inside both buffers: a capacity of 7 copies words 0 to 6, a
        // negative one copies nothing, and anything above 41 copies 41. The entry counts below are
        // given even when words is null.
        std::copy_n(image, std::clamp(capacity, 0, kErrorLogWords), words);
    }
    entries = kErrorLogEntries;
    wordsPerEntry = kWordsPerEntry;
    return kErrorLogCount;
}

int CCG770Sim::ClearErrorLog() {
    return 0;
}

int CCG770Sim::HasWorkOffsets() {
    return 1;
}

int CCG770Sim::SaveParamsToMachine(MachineParam* settings) {
    // m_settings is dereferenced on the strength of IsInitialized() alone, so that call must not
    // return true before the record is set.
    if (IsInitialized() && settings) {
        CopyMachineFields(*settings, *m_settings);
    }
    return 0;
}

int CCG770Sim::LoadParamsToSettings(MachineParam* settings) {
    if (IsInitialized() && settings) {
        CopyMachineFields(*m_settings, *settings);
        // Set in the caller's record whatever m_settings holds; CopyMachineFields does not carry
        // this field in either direction.
        settings->bTableTypeCast = 1;
    }
    return 0;
}

int CCG770Sim::ClearParameters() {
    if (!IsInitialized()) {
        return 0;
    }
    // Only the fields named here are reset. The machine ID, the spindle running time and the vBase
    // values keep their contents, as do the ABC parts of the base points.
    m_settings->vCompXYZ = {1.0, 1.0, 1.0};
    m_settings->vCompABC = {1.0, 1.0, 1.0};
    m_settings->dAccel = kDefaultAccel;
    m_settings->dwCommandSet = 0;
    m_settings->vaBasePointXYZ.fill(Triple{});
    m_settings->bCutterCompType = 0;
    m_settings->eCalcType = 0;
    m_settings->bSkipOpBlock = 1;
    m_settings->dZ0SensorHeight = kDefaultSensorHeight;
    return 0;
}

int CCG770Sim::ClearAllParameters() {
    if (!IsInitialized()) {
        return 0;
    }
    m_settings->vBaseCompXYZ = {1.0, 1.0, 1.0};
    m_settings->vBaseCompABC = {1.0, 1.0, 1.0};
    m_settings->dBaseZ0SensorHeight = kDefaultSensorHeight;
    // ClearParameters leaves the three factory fields above alone, so the defaults just written
    // survive it.
    return ClearParameters();
}

int CCG770Sim::GetSelfCheckItems(QStringList& items) {
    items.clear();
    for (const char* item : kSelfCheckItems) {
        // The item is matched by its text, so kAxisACheck must stay identical to the entry in the
        // table. Flags of 0x08 list eight items, flags of 0x07 only seven.
        if (std::strcmp(item, kAxisACheck) != 0 || (m_unitFlags & kAxisAUnit)) {
            items.append(QString::fromLatin1(item));
        }
    }
    return 1;
}

int CCG770Sim::SpindleCalibFromSettings(MachineParam* settings) {
    if (m_settings && settings) {
        CopySpindleCalibration(*settings, *m_settings);
    }
    return 0;
}

int CCG770Sim::SpindleCalibToSettings(MachineParam* settings) {
    if (m_settings && settings) {
        CopySpindleCalibration(*m_settings, *settings);
    }
    return 0;
}

// The results of the steps are dropped, so the caller gets 0 even when a step had no record to
// copy.
int CCG770Sim::SaveAll(MachineParam* settings) {
    SaveParamsToMachine(settings);
    SaveStep74(settings);
    SaveStep78(settings);
    SpindleCalibFromSettings(settings);
    return 0;
}

int CCG770Sim::LoadAll(MachineParam* settings) {
    LoadParamsToSettings(settings);
    LoadStep75(settings);
    LoadStep79(settings);
    SpindleCalibToSettings(settings);
    LoadBasePointsFromParams(settings);
    return 0;
}

// A read gives an image of zeros; the image ends at its last block.
int CCG770Sim::TransferParamImage(std::uint8_t* image, int& size, int write) {
    if (write) {
        return kTransferDone;
    }
    if (image) {
        std::memset(image, 0, kParamImageSize);
    }
    // The size is 588 bytes and is only an output: the caller's buffer must already hold that
    // much. A null image asks for the size alone, and a write leaves size untouched.
    size = kParamImageSize;
    return kTransferDone;
}
