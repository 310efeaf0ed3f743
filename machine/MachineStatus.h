#ifndef MACHINE_MACHINESTATUS_H
#define MACHINE_MACHINESTATUS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include <QList>
#include <QStringList>

// Indices of MachineStatus::stateFlags: the flag of machine state n is stateFlags[n - 1].
inline constexpr std::size_t kCommandSetFlag = 4 - 1;  // the machine asks for its command set
inline constexpr std::size_t kOriginSearchFlag = 5 - 1;
inline constexpr std::size_t kReadyFlag = 6 - 1;
inline constexpr std::size_t kSkippingFlag = 8 - 1;  // the machine skips job data
inline constexpr std::size_t kErrorFlag = 9 - 1;

// The cover states of MachineStatus, the tool sensor's fault state and the port word that
// holds the stockers' sensors.
inline constexpr int kCoverOpen = 2;
inline constexpr int kCoverClosed = 3;
inline constexpr int kSensorFault = 4;
inline constexpr std::size_t kStockerPortWord = 4;

// The program's picture of the machine, filled by the machine object's status poll and read
// by the panel and the dialogs.
class MachineStatus {
public:
    // Position in the display coordinate system: millimetres, A in degrees (B and C stay 0
    // for the real machine).
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    // The three lengths and the fourth value of the status reply; 0 while moving.
    std::array<double, 3> lengths{};
    double fourthValue = 0.0;
    // Current feed in mm/min; the panel shows the second copy.
    double feedSpeed = 0.0;
    double feedSpeedShown = 0.0;
    // Running spindle speed in rpm with the override applied, 0 while the spindle stands.
    int spindleSpeed = 0;
    std::uint16_t spindleOverride = 100;
    std::uint16_t cutOverride = 100;
    std::uint16_t moveOverride = 100;
    // G code of the work offset in force (54 to 59), 0 in native mode.
    int workOffsetCode = 0;
    // Lamps of the load display, 0 to 8.
    int loadLevel = 0;
    // stateFlags[n - 1] is 1 while the machine is in state n; state 9 is the error flag.
    std::array<int, 10> stateFlags{};
    int paused = 0;
    int moving = 0;
    // conditionBits[n - 6] is bit n (6 to 10) of the status flags.
    std::array<int, 5> conditionBits{};
    // Condition bit 6: the machine still works on job data it has received.
    static constexpr std::size_t kWorkingOnDataBit = 0;
    // Condition bit 8: the handy panel is connected.
    static constexpr std::size_t kHandyPanelBit = 2;
    int busy = 0;
    int sensorRequest = 0;
    int connected = 1;
    int working = 0;
    // Cover states: 2 = open, 3 = closed.
    int spindleCover = 3;
    int mainCover = 3;
    int magazineCover = 3;
    // 4 while the tool sensor reports a fault, else 0.
    int toolSensorState = 0;
    int airPressure = 0;
    int interlock = 0;
    std::array<std::uint16_t, 9> portWords{};
    // String-table ids of the current errors in the order they were recorded, and their texts.
    QList<unsigned> errorIds;
    QStringList errorTexts;
};

#endif
