#ifndef MACHINE_CCGSIMBASE_H
#define MACHINE_CCGSIMBASE_H

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/CCGBase.h"

// The simulation core: a machine without a device. The simulated state lives in memory and a
// worker thread moves it in 100 ms ticks, walking a queue of targets within the profile's work
// area. Positions are machine coordinates in millimetres (X, Y, Z) and degrees (A, B, C).
//
// The worker and the UI thread share the state below under one mutex: every tick runs whole
// under it, and every operation that reads or changes the state takes it briefly. Nothing
// waits, pumps events or asks the operator while holding it.
class CCGSimBase : public CCGBase {
public:
    using Six = std::array<double, 6>;

    // Queue entries are 1..kQueueEntries - 1.
    static constexpr int kQueueEntries = 100;
    static constexpr int kTickMs = 100;

    // Starts the worker; until Initialize it has nothing to move.
    CCGSimBase();
    ~CCGSimBase() override;

    int Initialize(const QString& printerName, MachineProfile* profile, MachineParam* settings,
                   MachineStatus* status, CDevIoLib* devIo) override;
    int PollStatus(MachineStatus* status, int coordSys) override;
    int GetMotionState(MachineStatus* status) override;
    int GetPosition(std::array<double, 6>& position, int coordSys) override;
    // The simulated position in machine coordinates and the motion flags, as the real machine
    // answers: the jog pad moves from this position.
    int QueryMachineStatus(MachineStatus* status) override;
    int GetFeedValues(MachineStatus* status) override;
    int GetSpindleState(MachineStatus* status) override;
    int GetSpindleSpeed(int& rpm) override;
    int SetSpindleSpeed(int rpm) override;
    int SetCutOverride(int percent) override;
    int SetMoveOverride(int percent) override;
    int SetSpindleOverride(int percent) override;
    int IsErrorPresent() override;
    int SetSpindle(int on) override;
    int StopJob() override;
    int StopMovement() override;
    // Stops the motion too: a released jog button stops the simulated machine with it.
    int StopMovementOnce() override;
    int CancelOutput() override;
    int GetOutputTime(int& hours, int& minutes) override;

    // Appends one move to the queue; the simulated machine implements it.
    virtual int QueueMove(double x, double y, double z, double a, double b, double c);

    // Which override scales a queued move's speed, on every tick, so that a change acts on
    // the move under way: the cutting override for the moves of a job, the movement override
    // for the simulated machine's own positioning.
    enum class SpeedOverride { Cutting, Movement };

protected:
    // Ends the worker and waits for it in 100 ms steps; the most-derived destructor calls it
    // first, so the worker never outlives any part of the object. Runs once.
    void StopWorker();

    // Shortens the move from start to end along its direction so that it ends inside the work
    // area (and the rotary range of the settings' rotary unit; without one, A, B and C stay at
    // the start). Call with m_mutex held, after Initialize.
    void ClipMoveToArea(const Six& start, Six& end) const;

    // The offset that the reporting rule subtracts from machine coordinates in a coordinate
    // system: the system's base point, for G54 to G59 plus the common offset (EXOFS).
    Triple CoordinateOffset(int coordSys) const;
    // The simulated position as the coordinate system reports it; call with m_mutex held.
    Six ReportedPosition(int coordSys) const;

    // Appends a move to the end of the queue, first moving the entries still to go to its
    // front when the walked ones leave room; false while all 99 are still to go. Call with
    // m_mutex held.
    bool AppendToQueue(const Six& target, double speed, SpeedOverride speedOverride);
    // Nothing queued, nothing paused: the simulated machine has done what it was given.
    bool QueueDone() const;
    void ClearQueue();

    // A paused job's moves still to go, set aside while the machine goes elsewhere (the VIEW
    // position) and put back when it has returned; call both with m_mutex held.
    struct QueueEntry {
        Six target{};
        double speed = 0.0;
        SpeedOverride speedOverride = SpeedOverride::Cutting;
    };
    std::vector<QueueEntry> TakeQueue();
    void PutBackQueue(const std::vector<QueueEntry>& entries);

    bool IsInitialized() const { return m_settings != nullptr; }

    // Whether a exceeds b by more than 0.00002, the tolerance of every comparison of lengths.
    static bool Exceeds(double a, double b) { return a - b - 0.00001 > 0.00001; }
    // The two points are the same within the tolerance on all six axes.
    static bool SamePoint(const Six& p, const Six& q);

    // The simulated state.
    mutable std::mutex m_mutex;
    Six m_position{};  // X, Y, Z, A, B, C
    double m_feed = 0.0;
    Triple m_distanceToGo{};
    int m_moving = 0;
    int m_paused = 0;
    int m_error = 0;
    int m_ready = 0;
    int m_resetRequest = 0;
    int m_spindleState = 0;
    int m_cutOverride = 100;
    int m_moveOverride = 100;
    int m_spindleOverride = 100;
    Six m_jogVelocity{};  // mm/min

    // The queue: targets 1..m_queueLength, the worker moving to m_readIndex.
    std::array<Six, kQueueEntries> m_target{};
    std::array<double, kQueueEntries> m_targetSpeed{};
    std::array<SpeedOverride, kQueueEntries> m_targetOverride{};
    int m_queueLength = 0;
    int m_readIndex = 1;
    // The entry at m_readIndex: where it began and the distance stepped along it so far.
    bool m_entryStarted = false;
    Six m_entryStart{};
    double m_travelled = 0.0;

    // The end point of the move accepted last (UI thread only).
    Six m_lastTarget{};

    // The work area and resolutions the worker moves in, taken from the profile when
    // Initialize keeps it; a resolution of 0 or below is the profile's default. Guarded by
    // m_mutex.
    struct Limits {
        Triple areaMin{};
        Triple areaMax{};
        Triple reso{};
    };
    Limits m_limits;

private:
    void SimThreadProc();
    // One tick, under the mutex.
    void Tick();
    void MoveStep();
    double StepEntry(double share);
    void JogStep();

    bool m_started = false;    // Initialize has set the start state
    bool m_hasLimits = false;  // the profile has been kept

    std::atomic<bool> m_workerStop{false};
    std::atomic<bool> m_workerEnded{false};
    std::thread m_worker;
};

#endif
