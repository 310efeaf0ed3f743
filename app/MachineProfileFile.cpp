/*
 * Loads a machine profile in two passes. ReadProfileKeys copies the keys of the file into the
 * struct, using a default text where a key is missing, and ReplaceInvalidEntries then checks
 * numbers against fixed bounds. The replacements come from a profile read out of an empty IniFile,
 * so a rejected value and a missing key end the same. The unit counts are settled in the first
 * pass and steer both: spindles and rotary axes beyond their count are neither read nor checked.
 */
#include "app/MachineProfileFile.h"

#include <algorithm>

#include <QString>

#include "app/ProfileStore.h"
#include "machine/ProcessLogWriter.h"
#include "platform/CLocaleText.h"

namespace {

// Components are filled from left to right as far as the text parses, so what the caller left in
// the triple shows through for the rest: "1.5,2.5" sets two and keeps the third. The comma
// separates components, so decimals need a point.
void ScanTriple(const std::string& text, Triple& into) {
    ctext::Scan(text, "%lf,%lf,%lf", &into[0], &into[1], &into[2]);
}

// The default is text as well, so a missing key goes through the same conversion as a written one.
double ReadDouble(const CProfileStore& store, const char* key, const char* defaultValue) {
    return ctext::ToDouble(store.ReadString(key, defaultValue));
}

// Bounds of what any machine of this kind could have: a value outside them (or not a number)
// comes from a damaged or hand-edited file and would drive the machine where nobody asked.
constexpr double kMaxTravelMm = 10000.0;
constexpr double kMaxRotaryDegrees = 100000.0;
// Also the lower bound for speeds and accelerations, which keeps zero and negative values out of
// them.
constexpr double kMinResolution = 0.00001;
constexpr double kMaxResolution = 1.0;
constexpr double kMaxSpeed = 100000.0;
constexpr double kMaxAccelG = 10.0;
constexpr int kMaxRevolutions = 1000000;
constexpr double kMaxShankMm = 100.0;

// lo <= v <= hi; false for a value that is not a number.
bool Within(double v, double lo, double hi) {
    // Both comparisons are false for NaN, so it fails without a test of its own. The form !(v < lo
    // || v > hi) would let it through.
    return v >= lo && v <= hi;
}

bool AllWithin(const Triple& t, double lo, double hi) {
    return std::all_of(t.begin(), t.end(), [lo, hi](double v) { return Within(v, lo, hi); });
}

// Both ends inside the bounds, the minimum not above the maximum.
bool OrderedWithin(double min, double max, double lo, double hi) {
    // Equal ends pass, as the default accelerations do with 0.1 for both.
    return Within(min, lo, hi) && Within(max, lo, hi) && min <= max;
}

bool OrderedWithin(const AxisRange& range, double lo, double hi) {
    // One bad axis rejects the whole range, because the caller replaces all three axes together.
    for (size_t i = 0; i < 3; ++i) {
        if (!OrderedWithin(range.min[i], range.max[i], lo, hi)) {
            return false;
        }
    }
    return true;
}

void ReadSpindleProfile(MachineProfile& profile, const platform::IniFile& file, int number,
                        const LogLineSink& log) {
    // The number counts from 1, as in the section names, while the array starts at 0. The clamp of
    // nSpindle in ReadProfileKeys keeps the index inside the array.
    const CProfileStore store(NumberedName("SpindleProfile", number), file, log);
    SpindleProfile& unit = profile.spindleProfiles[number - 1];
    unit.szName = store.ReadString("szName", "HSU-12T");
    unit.bCtrlRev = store.ReadInt("bCtrlRev", 0);
    unit.nMinRev = store.ReadInt("nMinRev", 0);
    unit.nMaxRev = store.ReadInt("nMaxRev", 5000);
    unit.nRevReso = store.ReadInt("nRevReso", 100);
    unit.dMinShankDiameter = ReadDouble(store, "dMinShankDiameter", "0.1");
    unit.dMaxShankDiameter = ReadDouble(store, "dMaxShankDiameter", "10.0");
}

void ReadRotAxisProfile(MachineProfile& profile, const platform::IniFile& file, int number,
                        const LogLineSink& log) {
    const CProfileStore store(NumberedName("RotAxisProfile", number), file, log);
    RotAxisProfile& unit = profile.rotAxisProfiles[number - 1];
    unit.szName = store.ReadString("szName", "KRU-12");
    unit.dwAxis = store.ReadUInt("dwAxis", 8);
    unit.dAreaMin = ReadDouble(store, "dAreaMin", "0.0");
    unit.dAreaMax = ReadDouble(store, "dAreaMax", "180.0");
    unit.dReso = ReadDouble(store, "dReso", "0.01");
    unit.dResoCC = ReadDouble(store, "dResoCC", "0.001");
    unit.dMinSpeed = ReadDouble(store, "dMinSpeed", "0.5");
    unit.dMaxSpeed = ReadDouble(store, "dMaxSpeed", "25.0");
}

void ReadAtcProfile(MachineProfile& profile, const platform::IniFile& file, int number,
                    const LogLineSink& log) {
    const CProfileStore store(NumberedName("AtcProfile", number), file, log);
    AtcProfile& unit = profile.atcProfiles[number - 1];
    unit.szName = store.ReadString("szName", "BQA-12");
    unit.nStock = store.ReadInt("nStock", 4);
}

void ReadTableProfile(MachineProfile& profile, const platform::IniFile& file, int number) {
    // Unlike the other unit readers, this one hands no log to the store.
    const CProfileStore store(NumberedName("TableProfile", number), file);
    profile.tableProfiles[number - 1].szName = store.ReadString("szName", "Standard");
}

// Every key of the file into the profile, with the read defaults for missing keys.
void ReadProfileKeys(MachineProfile& profile, const platform::IniFile& file,
                     const LogLineSink& log) {
    const CProfileStore store("MachineProfile", file, log);
    profile.szName = store.ReadString("szName", "KT-316");
    profile.dwCommandSet = store.ReadUInt("dwCommandSet", 1);

    // The four range keys share one scratch triple: a value that does not parse completely keeps,
    // for the components it did not reach, what the previous range key left there.
    Triple scratch{0.0, 0.0, 0.0};
    const auto readRangeEnd = [&](const char* key, const char* defaultValue, Triple& into) {
        // The order of the calls therefore matters. With vAreaMin "-300.0,-200.0,-100.0" and
        // vAreaMax "300.0" the maximum becomes 300, -200, -100. The resolutions bypass scratch, so
        // a short vMinSpeed is completed from vAreaMax.
        ScanTriple(store.ReadString(key, defaultValue), scratch);
        into = scratch;
    };
    readRangeEnd("vAreaMin", "-500.0,-400.0,-200.0", profile.area.min);
    readRangeEnd("vAreaMax", "500.0,400.0,200.0", profile.area.max);
    profile.area.valid = 1;
    // The two resolutions parse straight into the profile: components the text does not reach keep
    // what the caller's profile held before.
    ScanTriple(store.ReadString("vReso", "0.01,0.01,0.01"), profile.vReso);
    ScanTriple(store.ReadString("vResoCC", "0.001,0.001,0.001"), profile.vResoCC);
    readRangeEnd("vMinSpeed", "6.0,6.0,6.0", profile.speed.min);
    readRangeEnd("vMaxSpeed", "5100.0,5100.0,1800.0", profile.speed.max);
    profile.speed.valid = 1;

    profile.dMinAccel = ReadDouble(store, "dMinAccel", "0.1");
    profile.dMaxAccel = ReadDouble(store, "dMaxAccel", "0.1");
    profile.dAccelReso = ReadDouble(store, "dAccelReso", "0.1");
    profile.bDriver = store.ReadInt("bDriver", 1);
    profile.bZ0Sensor = store.ReadInt("bZ0Sensor", 1);
    profile.bCoolant = store.ReadInt("bCoolant", 0);
    profile.bAir = store.ReadInt("bAir", 0);
    profile.bCompLength = store.ReadInt("bCompLength", 1);
    profile.bFirmUpdate = store.ReadInt("bFirmUpdate", 1);
    profile.bBootUpdate = store.ReadInt("bBootUpdate", 1);
    // The counts are clamped before the loops below use them to index fixed arrays. A count of -3
    // becomes 0 and reads no unit; one above kUnits becomes kUnits.
    profile.nSpindle = std::clamp(store.ReadInt("nSpindle", 1), 0, MachineProfile::kUnits);
    profile.nRotAxis = std::clamp(store.ReadInt("nRotAxis", 1), 0, MachineProfile::kUnits);
    profile.nATC = std::clamp(store.ReadInt("nATC", 1), 0, MachineProfile::kUnits);

    for (int k = 1; k <= profile.nSpindle; ++k) {
        ReadSpindleProfile(profile, file, k, log);
    }
    for (int k = 1; k <= profile.nRotAxis; ++k) {
        ReadRotAxisProfile(profile, file, k, log);
    }
    for (int k = 1; k <= profile.nATC; ++k) {
        ReadAtcProfile(profile, file, k, log);
    }
    // Tables have no count key, so all kTables slots are read on every load.
    for (int k = 1; k <= MachineProfile::kTables; ++k) {
        ReadTableProfile(profile, file, k);
    }
}

// The profile a file without any key gives.
MachineProfile ReadDefaults() {
    MachineProfile defaults;
    // Going through ReadProfileKeys keeps the default texts in one place: a default changed there
    // changes the replacement value too.
    ReadProfileKeys(defaults, platform::IniFile(), {});
    return defaults;
}

// A value outside its bounds takes the default a missing key gives, and is reported.
void ReplaceInvalidEntries(MachineProfile& profile, const std::string& path,
                           const LogLineSink& log) {
    // The keys come as one string because a pair is replaced together and gives one line in the
    // log.
    const auto report = [&](const std::string& section, const char* keys) {
        const std::string line = ctext::Format(
            "\tMachineProfile::ReadMachineProfile [%s] %s out of range in %s, "
            "default used",
            section.c_str(), keys, path.c_str());
        if (log) {
            log(line);
        } else {
            ProcessLogWriter::Get().WriteLog(QString::fromStdString(line));
        }
    };
    // Read once: the defaults do not change while the program runs.
    static const MachineProfile kDefaults = ReadDefaults();
    // Both ends are replaced, not just the bad one, or the result could still be inverted: with a
    // minimum of 600 and a maximum of 400, putting in only the default maximum of 500 would leave
    // 600 above 500.
    if (!OrderedWithin(profile.area, -kMaxTravelMm, kMaxTravelMm)) {
        profile.area = kDefaults.area;
        report("MachineProfile", "vAreaMin,vAreaMax");
    }
    // A resolution of 0 or 2.0 fails, and one failing component replaces all three.
    if (!AllWithin(profile.vReso, kMinResolution, kMaxResolution)) {
        profile.vReso = kDefaults.vReso;
        report("MachineProfile", "vReso");
    }
    if (!AllWithin(profile.vResoCC, kMinResolution, kMaxResolution)) {
        profile.vResoCC = kDefaults.vResoCC;
        report("MachineProfile", "vResoCC");
    }
    if (!OrderedWithin(profile.speed, kMinResolution, kMaxSpeed)) {
        profile.speed = kDefaults.speed;
        report("MachineProfile", "vMinSpeed,vMaxSpeed");
    }
    if (!OrderedWithin(profile.dMinAccel, profile.dMaxAccel, kMinResolution, kMaxAccelG)) {
        profile.dMinAccel = kDefaults.dMinAccel;
        profile.dMaxAccel = kDefaults.dMaxAccel;
        report("MachineProfile", "dMinAccel,dMaxAccel");
    }
    if (!Within(profile.dAccelReso, kMinResolution, kMaxAccelG)) {
        profile.dAccelReso = kDefaults.dAccelReso;
        report("MachineProfile", "dAccelReso");
    }
    // Slot 0 serves as the default for every spindle. It is filled only because nSpindle itself
    // defaults to 1; with a default count of 0 no spindle section would be read into kDefaults.
    const SpindleProfile& spindle = kDefaults.spindleProfiles[0];
    for (int k = 0; k < profile.nSpindle; ++k) {
        SpindleProfile& unit = profile.spindleProfiles[k];
        // The slot counts from 0 and the section from 1, so the log names the section
        // ReadSpindleProfile read.
        const std::string section = NumberedName("SpindleProfile", k + 1);
        // The chain 0 <= min <= max <= kMaxRevolutions bounds both values with three comparisons.
        // A minimum of 6000 with a maximum of 3000 fails it and gives 0 and 5000.
        if (!(unit.nMinRev >= 0 && unit.nMinRev <= unit.nMaxRev &&
              unit.nMaxRev <= kMaxRevolutions)) {
            unit.nMinRev = spindle.nMinRev;
            unit.nMaxRev = spindle.nMaxRev;
            report(section, "nMinRev,nMaxRev");
        }
        if (!(unit.nRevReso > 0 && unit.nRevReso <= kMaxRevolutions)) {
            unit.nRevReso = spindle.nRevReso;
            report(section, "nRevReso");
        }
        // Zero is allowed as the smallest shank, unlike for speeds and resolutions.
        if (!OrderedWithin(unit.dMinShankDiameter, unit.dMaxShankDiameter, 0.0, kMaxShankMm)) {
            unit.dMinShankDiameter = spindle.dMinShankDiameter;
            unit.dMaxShankDiameter = spindle.dMaxShankDiameter;
            report(section, "dMinShankDiameter,dMaxShankDiameter");
        }
    }
    const RotAxisProfile& rotary = kDefaults.rotAxisProfiles[0];
    for (int k = 0; k < profile.nRotAxis; ++k) {
        RotAxisProfile& unit = profile.rotAxisProfiles[k];
        const std::string section = NumberedName("RotAxisProfile", k + 1);
        // Negative angles and ranges of many turns pass; the rotary range is not folded into 0 to
        // 360.
        if (!OrderedWithin(unit.dAreaMin, unit.dAreaMax, -kMaxRotaryDegrees, kMaxRotaryDegrees)) {
            unit.dAreaMin = rotary.dAreaMin;
            unit.dAreaMax = rotary.dAreaMax;
            report(section, "dAreaMin,dAreaMax");
        }
        if (!Within(unit.dReso, kMinResolution, kMaxResolution)) {
            unit.dReso = rotary.dReso;
            report(section, "dReso");
        }
        if (!Within(unit.dResoCC, kMinResolution, kMaxResolution)) {
            unit.dResoCC = rotary.dResoCC;
            report(section, "dResoCC");
        }
        if (!OrderedWithin(unit.dMinSpeed, unit.dMaxSpeed, kMinResolution, kMaxSpeed)) {
            unit.dMinSpeed = rotary.dMinSpeed;
            unit.dMaxSpeed = rotary.dMaxSpeed;
            report(section, "dMinSpeed,dMaxSpeed");
        }
    }
}

}  // namespace

bool ReadMachineProfile(MachineProfile& profile, const std::string& path, const LogLineSink& log) {
    platform::IniFile file;
    // Loading comes before the first write, so a file that cannot be read leaves the profile as
    // the caller had it.
    if (!file.Load(path)) {
        return false;
    }
    ReadProfileKeys(profile, file, log);
    ReplaceInvalidEntries(profile, path, log);
    // True says that the file was read, even when entries were replaced; the log tells of those.
    return true;
}
