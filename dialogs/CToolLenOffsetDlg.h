#pragma once

#include "dialogs/CToolOffsetDlg.h"

// "Tool-length Offset": the tool lengths of offsets 1 to 4, -200 to 200 mm; OK also sends each
// length to the machine as the tool length of the stocker with the same number.
class CToolLenOffsetDlg final : public CToolOffsetDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 150;

    CToolLenOffsetDlg(MachineParam* settings, MachineStatus* status, CCGBase* machine,
                      QWidget* parent = nullptr);
    ~CToolLenOffsetDlg() override;

protected:
    void OnStored() override;
};
