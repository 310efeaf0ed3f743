#ifndef MACHINE_JOBSTEPS_H
#define MACHINE_JOBSTEPS_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

class CDataFileReader;
class ConverterApi;
class MachineParam;
class MachineProfile;

// The steps of a cutting job that the real and the simulated machine share: the questions
// about a file, the messages that stop a job, the converter's job parameters and the texts the
// program itself gives the converter road.
namespace job_steps {

enum class FileStep { Send, Skip, EndOutput };

// Before a file: the pause-between-files question (Cancel skips the file), then, for a file
// that cannot be read, whether to go on with the next one (Cancel ends the output). Nothing
// is asked once the job is over, whoever ended it, also while a question was open.
FileStep AskBeforeFile(bool pauseBetweenFiles, const QString& path,
                       const std::function<bool()>& jobOver);
// The question about a missing file on its own: true to go on with the next file.
bool IgnoreMissingFile(const QString& name);
bool IsMissing(const QString& path);

// "Output was stopped." with the reason's text below it.
void ShowStopped(unsigned reasonId, unsigned iconType);
// "Output was stopped." with the text of the converter's error code (an unspecified error
// for a code without one).
void ShowConverterError(int error);
// A file whose read failed part-way: which file and why.
void ShowReadError(const QString& path, int error);

// One line of an NC program with the CR the converter expects; false at the end of the file.
bool NextNcLine(CDataFileReader& reader, std::string& line);

// The machine's coordinate systems 3 to 8 are the work offsets of G codes 54 to 59.
inline constexpr int kWorkOffsetBase = 51;  // G code minus coordinate system

// The work offset (G code 54 to 59) an NC job starts in: the settings' coordinate system,
// G54 for any other.
int NcWorkOffsetCode(const MachineParam& settings);
// The work offset a "!CO" number selects, as the machine takes it: G54 for a number outside
// 54 to 59.
int WorkOffsetCode(int number);

// The converter's settings for a job: the profile's work area as its limits, and from the
// settings record the spindle speed, the tool diameter offsets, the decimal point mode and the
// optional block skip.
void SetJobParameters(ConverterApi& converter, const MachineParam& settings,
                      const MachineProfile* profile, int spindleRpm);
// The converter's start position from X, Y, Z in millimetres and A in degrees; a value that
// gives no thousandths is 0.
void SetConverterPosition(ConverterApi& converter, const std::array<double, 4>& position);

// The command that fixes the Z speed of a dry run at the profile's maximum, in mm/s.
std::string ZSpeedCommand(const MachineProfile& profile);
// The converter's commands that are never written to the machine nor exported, by their
// command prefix: its program stops, and its speeds while the program fixes the Z speed.
bool IsDropped(int prefix, bool zSpeedOverride);

// Whole seconds of the coarse clock.
std::int64_t NowSeconds();
// Hours and minutes since startSeconds (of NowSeconds).
void OutputTime(std::int64_t startSeconds, int& hours, int& minutes);

}  // namespace job_steps

#endif
