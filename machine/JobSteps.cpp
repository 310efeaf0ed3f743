#include "machine/JobSteps.h"

#include <charconv>
#include <cstring>

#include <QFileInfo>

#include "machine/CDataFileReader.h"
#include "machine/CommandText.h"
#include "machine/ConverterApi.h"
#include "machine/CountConversion.h"
#include "machine/MachineCodes.h"
#include "machine/MachineErrors.h"
#include "machine/MachineParam.h"
#include "machine/MachineProfile.h"
#include "machine/MachineUi.h"
#include "machine/ProcessLogWriter.h"
#include "platform/Clock.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace job_steps {
namespace {

// A longer line of an NC program goes on in the next one, as the machine's files always did.
constexpr std::size_t kLongestNcLine = 4095;
constexpr unsigned kNextFileId = 6111;
constexpr unsigned kFileMissingId = 5009;
constexpr unsigned kOutputStoppedId = 6202;
constexpr unsigned kUnspecifiedErrorId = 3309;

constexpr int kFirstWorkOffsetCode = kWorkOffsetBase + kFirstWorkOffset;
constexpr int kLastWorkOffsetCode = kWorkOffsetBase + kLastWorkOffset;

// Parameter ids of the converter that a job sets.
enum ConverterParam : int {
    kLowerLimitX = 20,  // to 22: the work area's lower X, Y, Z in thousandths of a millimetre
    kUpperLimitX = 26,  // to 28: its upper X, Y, Z
    kPositionX = 4005,  // to 4008: X, Y, Z in thousandths of a millimetre, A of a degree
    kSpindleSpeed = 1006,
    kDiameterOffsetType = 3044,
    kDecimalPointMode = 3045,
    kBlockSkipOff = 3047,
    kDiameterOffset1 = 3048,  // to 3055
    kToolDNumber1 = 3058,     // to 3061
};

// The tool-diameter offsets the offset dialog allows, in thousandths of a millimetre.
constexpr std::int32_t kDiameterOffsetLimit = 10000;

// The converter's decimal point mode for each calculation type of the settings.
int DecimalPointMode(int calcType) {
    switch (calcType) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 1;
        default:
            return 0;
    }
}

// printf's "%<width>.<precision>f" in the C locale, whatever the process locale.
std::string FixedText(double value, int width, int precision) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision)
            .ptr;
    std::string text(digits, end);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

int AskAboutFile(unsigned textId, const QString& name) {
    return MachineUi::Get().MessageBoxTextType(
        platform::LoadString(textId) + QStringLiteral("\r\n\r\n") + name,
        platform::kMbOkCancel | platform::kMbIconExclamation);
}

}  // namespace

bool IsMissing(const QString& path) {
    const QFileInfo file(path);
    return !file.isFile() || !file.isReadable();
}

bool IgnoreMissingFile(const QString& name) {
    return AskAboutFile(kFileMissingId, name) == platform::kIdOk;
}

FileStep AskBeforeFile(bool pauseBetweenFiles, const QString& path,
                       const std::function<bool()>& jobOver) {
    if (jobOver()) {
        return FileStep::EndOutput;
    }
    const QString name = QFileInfo(path).fileName();
    if (pauseBetweenFiles && AskAboutFile(kNextFileId, name) != platform::kIdOk) {
        return jobOver() ? FileStep::EndOutput : FileStep::Skip;
    }
    if (jobOver()) {
        return FileStep::EndOutput;
    }
    if (IsMissing(path)) {
        return IgnoreMissingFile(name) ? FileStep::Skip : FileStep::EndOutput;
    }
    return FileStep::Send;
}

void ShowStopped(unsigned reasonId, unsigned iconType) {
    MachineUi::Get().MessageBoxTextType(platform::LoadString(kOutputStoppedId) +
                                            QStringLiteral("\r\n\r\n") +
                                            platform::LoadString(reasonId),
                                        platform::kMbOk | iconType);
}

void ShowConverterError(int error) {
    const unsigned id = LookupErrorMessage(error);
    ShowStopped(id != 0 ? id : kUnspecifiedErrorId, platform::kMbIconExclamation);
}

void ShowReadError(const QString& path, int error) {
    MachineUi::Get().MessageBoxTextType(platform::LoadString(kOutputStoppedId) +
                                            QStringLiteral("\r\n\r\n") +
                                            QFileInfo(path).fileName() + QStringLiteral("\r\n") +
                                            QString::fromLocal8Bit(std::strerror(error)),
                                        platform::kMbOk | platform::kMbIconExclamation);
}

bool NextNcLine(CDataFileReader& reader, std::string& line) {
    const bool ended = !reader.ReadLine(line, kLongestNcLine);
    if (ended && line.empty()) {
        return false;
    }
    line += '\r';
    return true;
}

int NcWorkOffsetCode(const MachineParam& settings) {
    const int coordSys = settings.eCoordSys;
    return coordSys >= kFirstWorkOffset && coordSys <= kLastWorkOffset ? kWorkOffsetBase + coordSys
                                                                       : kFirstWorkOffsetCode;
}

int WorkOffsetCode(int number) {
    return number >= kFirstWorkOffsetCode && number <= kLastWorkOffsetCode ? number
                                                                           : kFirstWorkOffsetCode;
}

// The converter holds its moves inside the machine's work area; an end that gives no
// thousandths keeps the converter's own limit.
void SetConverterLimits(ConverterApi& converter, const MachineProfile& profile) {
    if (!profile.area.valid) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const int axis = static_cast<int>(i);
        if (const std::optional<std::int32_t> low = ThousandthsOf(profile.area.min[i])) {
            converter.SetParameter(kLowerLimitX + axis, *low);
        }
        if (const std::optional<std::int32_t> high = ThousandthsOf(profile.area.max[i])) {
            converter.SetParameter(kUpperLimitX + axis, *high);
        }
    }
}

// An offset outside the dialog's range is never passed on: the offset is 0 instead (logged).
std::int32_t DiameterOffset(const MachineParam& settings, int number) {
    const double cutter = settings.toolComp[static_cast<std::size_t>(number - 1)].dCutter;
    const std::optional<std::int32_t> thousandths =
        ThousandthsOf(cutter, -kDiameterOffsetLimit, kDiameterOffsetLimit);
    if (!thousandths) {
        ProcessLogWriter::Get().WriteLog(
            QStringLiteral("CCG770::BeginConvert:dCutter of ToolComp%1 out of range, 0 used")
                .arg(number));
    }
    return thousandths.value_or(0);
}

void SetJobParameters(ConverterApi& converter, const MachineParam& settings,
                      const MachineProfile* profile, int spindleRpm) {
    if (profile) {
        SetConverterLimits(converter, *profile);
    }
    converter.SetParameter(kSpindleSpeed, spindleRpm);
    converter.SetParameter(kDiameterOffsetType, settings.bCutterCompType != 0 ? 1 : 0);
    for (int i = 0; i < MachineParam::kToolComps; ++i) {
        converter.SetParameter(kDiameterOffset1 + i, DiameterOffset(settings, i + 1));
    }
    for (int i = 0; i < MachineParam::kStockers; ++i) {
        const int number = settings.stockParam[static_cast<std::size_t>(i)].nToolDiaComp;
        converter.SetParameter(kToolDNumber1 + i, number < 0 ? 0 : number);
    }
    converter.SetParameter(kDecimalPointMode, DecimalPointMode(settings.eCalcType));
    converter.SetParameter(kBlockSkipOff, settings.bSkipOpBlock == 0 ? 1 : 0);
}

void SetConverterPosition(ConverterApi& converter, const std::array<double, 4>& position) {
    for (std::size_t i = 0; i < position.size(); ++i) {
        converter.SetParameter(kPositionX + static_cast<int>(i),
                               ThousandthsOf(position[i]).value_or(0));
    }
}

std::string ZSpeedCommand(const MachineProfile& profile) {
    // The profile's maximum Z speed in millimetres per second.
    const double speed = profile.speed.max[2] * 0.016666666666666666;
    return "!VZ" + FixedText(speed, 3, 2) + ";";
}

bool IsDropped(int prefix, bool zSpeedOverride) {
    return (prefix == command_text::kZSpeed && zSpeedOverride) ||
           prefix == command_text::kProgramPause;
}

// Read after every line and block sent: the cheap clock, as a whole-minute readout allows.
std::int64_t NowSeconds() {
    return platform::GetClock().CoarseNowMs() / 1000;
}

void OutputTime(std::int64_t startSeconds, int& hours, int& minutes) {
    const std::int64_t elapsed = NowSeconds() - startSeconds;
    hours = static_cast<int>(elapsed / 3600);
    minutes = static_cast<int>(elapsed / 60 % 60);
}

}  // namespace job_steps
