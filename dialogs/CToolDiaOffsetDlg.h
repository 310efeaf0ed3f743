#pragma once

#include "dialogs/CToolOffsetDlg.h"

// "Tool-diameter Offset": the cutter diameters of offsets 1 to 8, -10 to 10 mm.
class CToolDiaOffsetDlg final : public CToolOffsetDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 231;

    CToolDiaOffsetDlg(MachineParam* settings, MachineStatus* status, QWidget* parent = nullptr);
    ~CToolDiaOffsetDlg() override;
};
