#pragma once

#include <span>
#include <vector>

#include "dialogs/CMachineDialog.h"

struct ToolComp;

// What the two tool-offset dialogs share: one row per offset with its edit and unit label, each
// value checked against the range whenever an edit loses the focus. OK takes the values only once
// every row has passed the check.
class CToolOffsetDlg : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kPictureId = 1095;
    static constexpr int kFirstEditId = 1136;

    // What tells the twins apart.
    struct Kind {
        int templateId;
        unsigned captionId;
        int bitmapId;
        std::span<const int> unitIds;  // one per row, in row order
        double limit;                  // the range is -limit to +limit millimetres
        double ToolComp::*field;
    };

    CToolOffsetDlg(const Kind& kind, MachineParam* settings, MachineStatus* status,
                   QWidget* parent);
    ~CToolOffsetDlg() override;

    void accept() override;
    void reject() override;

    int Rows() const { return static_cast<int>(m_kind.unitIds.size()); }

protected:
    void OnInitDialog() override;
    bool Exchange(bool save) override;
    // After the values are stored: what the dialog does with them.
    virtual void OnStored() {}

private:
    void OnEditLeft();

    Kind m_kind;
    std::vector<double> m_values;
    int m_closing = 0;
    bool m_leavingEdit = false;
};
