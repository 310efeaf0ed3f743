#ifndef CONTROLS_CLAMPGROUP_H
#define CONTROLS_CLAMPGROUP_H

#include <array>

class CStateLamp;

// The four stocker lamps of the magazine, owned by the view or dialog. Indices outside 0..3
// are ignored.
class CLampGroup final {
public:
    static constexpr int kLamps = 4;
    static constexpr int kOffState = 3;

    // Stores the lamp at the index when that place is empty; the index, or -1 outside 0..3.
    int AddLamp(int index, CStateLamp* lamp);
    void SetLamp(int index, int state);
    void SetAllOff();

private:
    std::array<CStateLamp*, kLamps> m_lamps{};
};

#endif
