#ifndef CONTROLS_CONOFFLAMP_H
#define CONTROLS_CONOFFLAMP_H

#include "controls/CImageStatic.h"

// A lamp that is on (the normal picture) or off.
class COnOffLamp : public CImageStatic {
    Q_OBJECT

public:
    explicit COnOffLamp(QWidget* parent = nullptr);
    ~COnOffLamp() override;

    void SetBitmaps(int onId, int onSecondId, int offId, int offSecondId, QColor colour);
    // On for a non-zero flag; the new on value, which the panel gives the lamp's caption.
    int SetOn(int flag);
    int IsOn() const { return m_on; }

private:
    int m_on = 1;
    CMaskedBitmap m_off;
};

#endif
