#ifndef CONTROLS_CSTATELAMP_H
#define CONTROLS_CSTATELAMP_H

#include <array>

#include "controls/CImageStatic.h"

// A lamp of four states (a magazine stocker): state 0 is the normal picture.
class CStateLamp : public CImageStatic {
    Q_OBJECT

public:
    static constexpr int kStates = 4;

    explicit CStateLamp(QWidget* parent = nullptr);
    ~CStateLamp() override;

    void SetBitmaps(int id0, int second0, int id1, int second1, int id2, int second2, int id3,
                    int second3, QColor colour);
    // States 0 to 3 show their picture; any other value shows the current one again.
    void SetState(int state);

private:
    std::array<CMaskedBitmap, kStates - 1> m_states;
};

#endif
