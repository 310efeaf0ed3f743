#ifndef MACHINE_MACHINECODES_H
#define MACHINE_MACHINECODES_H

// The numbers the machine interface speaks in: the results of its operations, its coordinate
// systems and the command sets of the settings record. They stay ints: they cross the
// machine interface and are stored in the settings file.

// Results of the machine operations (queries return their value instead).
inline constexpr int kDone = 0;
inline constexpr int kNotInitialized = 2;  // the simulated machine before Initialize
inline constexpr int kNoAnswer = 3;        // error 256 recorded
inline constexpr int kRefusedMoving = 4;
inline constexpr int kRefusedPaused = 5;
inline constexpr int kRefusedError = 6;  // an error present, or a sensor not found
inline constexpr int kRefused = 8;       // update mode, a bad argument or a wait that was ended

// Coordinate systems.
inline constexpr int kNativeCoordinates = 1;  // TQL-1 user coordinates
inline constexpr int kCommonOffset = 2;       // EXOFS
inline constexpr int kFirstWorkOffset = 3;    // G54
inline constexpr int kLastWorkOffset = 8;     // G59
inline constexpr int kViewPosition = 9;       // a named position and base point, not a system
inline constexpr int kMachineCoordinates = 10;

// Command sets (the settings' dwCommandSet).
inline constexpr int kNativeCommandSet = 0;
inline constexpr int kNcCommandSet = 1;

#endif
