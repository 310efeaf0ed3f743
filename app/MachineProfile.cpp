/*
 * Loads a machine's limits, resolutions and unit descriptions from an ini file and repairs entries
 * that cannot be used. ReadMachineProfile reads the machine section first, because its unit counts
 * decide how many spindle, rotary axis and ATC sections are read after it. Each key has a default
 * for when it is missing. ReplaceInvalidEntries runs last, puts default values over reversed
 * ranges and non-positive resolutions, and reports each replacement to the log sink.
 */
#include "app/MachineProfile.h"

#include <algorithm>

#include "app/CLocaleText.h"
#include "app/ProfileStore.h"

namespace {

// Numbers are stored from left to right until the text stops matching: "1,2,x" sets the first two
// components and leaves the third as it was. The result of the scan is not passed on.
void ScanTriple(const std::string& text, Triple& into) {
    ctext::Scan(text, "%lf,%lf,%lf", &into[0], &into[1], &into[2]);
}

// The default is text as well, so it goes through the same conversion as a stored value.
double ReadDouble(const CProfileStore& store, const char* key, const char* defaultValue) {
    return ctext::ToDouble(store.ReadString(key, defaultValue));
}

bool Ordered(const AxisRange& range) {
    for (size_t i = 0; i < 3; ++i) {
        // The negated form also rejects a NaN, for which every comparison is false; min > max
        // would let it through. Equal ends are accepted.
        if (!(range.min[i] <= range.max[i])) {
            return false;
        }
    }
    return true;
}

// Zero, negative values and NaN all fail, and one bad component is enough.
bool Positive(const Triple& t) {
    return std::all_of(t.begin(), t.end(), [](double v) { return v > 0.0; });
}

}  // namespace

bool MachineProfile::ReadMachineProfile(const std::string& path, const LogLineSink& log) {
    platform::IniFile file;
    // A failed load returns before any field is assigned, so the record keeps its former contents.
    if (!file.Load(path)) {
        return false;
    }
    CProfileStore store("MachineProfile", file);
    szName = store.ReadString("szName", "KT-316");
    dwCommandSet = static_cast<uint32_t>(store.ReadInt("dwCommandSet", 1));

    // The four range keys share one scratch triple: a value that does not parse completely keeps,
    // for the components it did not reach, what the previous range key left there.
    Triple scratch{0.0, 0.0, 0.0};
    // For example, after vAreaMin has left -500,-400,-200 in scratch, a vAreaMax of "500" gives
    // 500,-400,-200. That still passes Ordered, since equal ends are allowed, so the order of
    // these calls matters to the result.
    const auto readRangeEnd = [&](const char* key, const char* defaultValue, Triple& into) {
        ScanTriple(store.ReadString(key, defaultValue), scratch);
        into = scratch;
    };
    readRangeEnd("vAreaMin", "-500.0,-400.0,-200.0", area.min);
    readRangeEnd("vAreaMax", "500.0,400.0,200.0", area.max);
    area.valid = 1;
    // The resolutions are scanned straight into the record: a component the text does not reach
    // keeps the record's own earlier value, not one from scratch.
    ScanTriple(store.ReadString("vReso", "0.01,0.01,0.01"), vReso);
    ScanTriple(store.ReadString("vResoCC", "0.001,0.001,0.001"), vResoCC);
    readRangeEnd("vMinSpeed", "6.0,6.0,6.0", speed.min);
    readRangeEnd("vMaxSpeed", "5100.0,5100.0,1800.0", speed.max);
    speed.valid = 1;

    dMinAccel = ReadDouble(store, "dMinAccel", "0.1");
    dMaxAccel = ReadDouble(store, "dMaxAccel", "0.1");
    dAccelReso = ReadDouble(store, "dAccelReso", "0.1");
    bDriver = store.ReadInt("bDriver", 1);
    bZ0Sensor = store.ReadInt("bZ0Sensor", 1);
    bCoolant = store.ReadInt("bCoolant", 0);
    bAir = store.ReadInt("bAir", 0);
    bCompLength = store.ReadInt("bCompLength", 1);
    bFirmUpdate = store.ReadInt("bFirmUpdate", 1);
    bBootUpdate = store.ReadInt("bBootUpdate", 1);
    // The counts bound the loops below and index fixed arrays, so they are held between 0 and
    // kUnits: -1 becomes 0 and reads no section.
    nSpindle = std::clamp(store.ReadInt("nSpindle", 1), 0, kUnits);
    nRotAxis = std::clamp(store.ReadInt("nRotAxis", 1), 0, kUnits);
    nATC = std::clamp(store.ReadInt("nATC", 1), 0, kUnits);

    for (int k = 1; k <= nSpindle; ++k) {
        ReadSpindleProfile(file, k);
    }
    for (int k = 1; k <= nRotAxis; ++k) {
        ReadRotAxisProfile(file, k);
    }
    for (int k = 1; k <= nATC; ++k) {
        ReadAtcProfile(file, k);
    }
    // The tables have no count in the file; all kTables sections are read, and a missing one is
    // named "Standard".
    for (int k = 1; k <= kTables; ++k) {
        ReadTableProfile(file, k);
    }
    // Must follow all the reading, because it compares finished pairs and goes through the units
    // by the counts set above.
    ReplaceInvalidEntries(path, log);
    return true;
}

// The number starts at 1 and has to be no more than kUnits; section 1 fills spindleProfiles[0].
void MachineProfile::ReadSpindleProfile(const platform::IniFile& file, int number) {
    const CProfileStore store(NumberedName("SpindleProfile", number), file);
    SpindleProfile& unit = spindleProfiles[number - 1];
    unit.szName = store.ReadString("szName", "HSU-12T");
    unit.bCtrlRev = store.ReadInt("bCtrlRev", 0);
    unit.nMinRev = store.ReadInt("nMinRev", 0);
    unit.nMaxRev = store.ReadInt("nMaxRev", 5000);
    unit.nRevReso = store.ReadInt("nRevReso", 100);
    unit.dMinShankDiameter = ReadDouble(store, "dMinShankDiameter", "0.1");
    unit.dMaxShankDiameter = ReadDouble(store, "dMaxShankDiameter", "10.0");
}

// Follows the numbering of the spindle sections, with a default for each key the section lacks.
void MachineProfile::ReadRotAxisProfile(const platform::IniFile& file, int number) {
    const CProfileStore store(NumberedName("RotAxisProfile", number), file);
    RotAxisProfile& unit = rotAxisProfiles[number - 1];
    unit.szName = store.ReadString("szName", "KRU-12");
    unit.dwAxis = static_cast<uint32_t>(store.ReadInt("dwAxis", 8));
    unit.dAreaMin = ReadDouble(store, "dAreaMin", "0.0");
    unit.dAreaMax = ReadDouble(store, "dAreaMax", "180.0");
    unit.dReso = ReadDouble(store, "dReso", "0.01");
    unit.dResoCC = ReadDouble(store, "dResoCC", "0.001");
    unit.dMinSpeed = ReadDouble(store, "dMinSpeed", "0.5");
    unit.dMaxSpeed = ReadDouble(store, "dMaxSpeed", "25.0");
}

void MachineProfile::ReadAtcProfile(const platform::IniFile& file, int number) {
    const CProfileStore store(NumberedName("AtcProfile", number), file);
    AtcProfile& unit = atcProfiles[number - 1];
    unit.szName = store.ReadString("szName", "BQA-12");
    unit.nStock = store.ReadInt("nStock", 4);
}

void MachineProfile::ReadTableProfile(const platform::IniFile& file, int number) {
    const CProfileStore store(NumberedName("TableProfile", number), file);
    tableProfiles[number - 1].szName = store.ReadString("szName", "Standard");
}

// Checks pairs as a whole and replaces both ends together, since a new value for one end could
// still be out of order with the other. For an axis range this resets all three axes even when one
// alone is reversed.
void MachineProfile::ReplaceInvalidEntries(const std::string& path, const LogLineSink& log) {
    const auto report = [&](const std::string& section, const char* keys) {
        // The sink may be empty; entries are then replaced without a report.
        if (log) {
            log(
                ctext::Format("\tMachineProfile::ReadMachineProfile [%s] %s out of range in %s, "
                              "default used",
                              section.c_str(), keys, path.c_str()));
        }
    };
    // A default-constructed record supplies the replacement values, so they come from the class
    // and not from the text defaults used while reading.
    const MachineProfile fresh;
    if (!Ordered(area)) {
        area = fresh.area;
        report("MachineProfile", "vAreaMin,vAreaMax");
    }
    if (!Positive(vReso)) {
        vReso = fresh.vReso;
        report("MachineProfile", "vReso");
    }
    if (!Positive(vResoCC)) {
        vResoCC = fresh.vResoCC;
        report("MachineProfile", "vResoCC");
    }
    if (!Ordered(speed)) {
        speed = fresh.speed;
        report("MachineProfile", "vMinSpeed,vMaxSpeed");
    }
    // A file that sets only dMinAccel, to 0.5, is paired with the default maximum of 0.1; the test
    // fails and both values are replaced.
    if (!(dMinAccel <= dMaxAccel)) {
        dMinAccel = fresh.dMinAccel;
        dMaxAccel = fresh.dMaxAccel;
        report("MachineProfile", "dMinAccel,dMaxAccel");
    }
    if (!(dAccelReso > 0.0)) {
        dAccelReso = fresh.dAccelReso;
        report("MachineProfile", "dAccelReso");
    }
    const SpindleProfile spindle;
    // Goes only as far as nSpindle, because the entries beyond it were not read from the file.
    for (int k = 0; k < nSpindle; ++k) {
        SpindleProfile& unit = spindleProfiles[k];
        // Adds 1 to the index so that the log names the section as it is numbered in the file.
        const std::string section = NumberedName("SpindleProfile", k + 1);
        if (!(unit.nMinRev <= unit.nMaxRev)) {
            unit.nMinRev = spindle.nMinRev;
            unit.nMaxRev = spindle.nMaxRev;
            report(section, "nMinRev,nMaxRev");
        }
        // A step of zero or less is replaced on its own, as it has no partner to agree with.
        if (!(unit.nRevReso > 0)) {
            unit.nRevReso = spindle.nRevReso;
            report(section, "nRevReso");
        }
        if (!(unit.dMinShankDiameter <= unit.dMaxShankDiameter)) {
            unit.dMinShankDiameter = spindle.dMinShankDiameter;
            unit.dMaxShankDiameter = spindle.dMaxShankDiameter;
            report(section, "dMinShankDiameter,dMaxShankDiameter");
        }
    }
    const RotAxisProfile rotary;
    for (int k = 0; k < nRotAxis; ++k) {
        RotAxisProfile& unit = rotAxisProfiles[k];
        const std::string section = NumberedName("RotAxisProfile", k + 1);
        // With dAreaMin at 200 and no dAreaMax in the file, 200 is compared with the default 180
        // and both ends are reset.
        if (!(unit.dAreaMin <= unit.dAreaMax)) {
            unit.dAreaMin = rotary.dAreaMin;
            unit.dAreaMax = rotary.dAreaMax;
            report(section, "dAreaMin,dAreaMax");
        }
        if (!(unit.dReso > 0.0)) {
            unit.dReso = rotary.dReso;
            report(section, "dReso");
        }
        if (!(unit.dResoCC > 0.0)) {
            unit.dResoCC = rotary.dResoCC;
            report(section, "dResoCC");
        }
        // Equal speeds pass, which allows an axis with a single speed.
        if (!(unit.dMinSpeed <= unit.dMaxSpeed)) {
            unit.dMinSpeed = rotary.dMinSpeed;
            unit.dMaxSpeed = rotary.dMaxSpeed;
            report(section, "dMinSpeed,dMaxSpeed");
        }
    }
}

const SpindleProfile& MachineProfile::Spindle(int index) const {
    // An index out of range gives the nearest entry: -1 gives the first and kUnits the last. The
    // limit is the array and not nSpindle, so the entry may be one that the file did not fill. The
    // reference is valid as long as this record is.
    return spindleProfiles[static_cast<size_t>(std::clamp(index, 0, kUnits - 1))];
}
