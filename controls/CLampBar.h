#ifndef CONTROLS_CLAMPBAR_H
#define CONTROLS_CLAMPBAR_H

#include <array>

class COnOffLamp;

// The eight lamps of the level bar, owned by the view: the lamps below the level are lit.
class CLampBar final {
public:
    static constexpr int kLamps = 8;

    // Gives the lamp its pictures and stores it at the index 0..7; other indices are ignored.
    void AddLamp(int onId, int offId, COnOffLamp* lamp, int index);
    // Lamp i is on when i < n; n = -1 turns every lamp off.
    void SetLevel(int n);
    int Level() const { return m_level; }

private:
    int m_level = 0;
    std::array<COnOffLamp*, kLamps> m_lamps{};
};

#endif
