#pragma once

#include "dialogs/CMpPage.h"

class MachineParam;

// "NC Code": how NC programs are read (tool-diameter offset type, values with a decimal point,
// optional block skip). Greyed, and changing nothing, while the machine takes native commands.
class CMpNCPage final : public CMpPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 162;
    static constexpr int kCompTypeLabelId = 1095;
    static constexpr int kDecimalLabelId = 1375;
    static constexpr int kBlockSkipLabelId = 1376;
    static constexpr int kCompAId = 1185;
    static constexpr int kCompBId = 1186;
    static constexpr int kConventionalId = 1189;
    static constexpr int kCalcAllId = 1190;
    static constexpr int kCalcFId = 1191;
    static constexpr int kCalcIjkId = 1192;
    static constexpr int kSkipEnabledId = 1193;
    static constexpr int kSkipDisabledId = 1194;

    explicit CMpNCPage(MachineParam* settings);

    void OnOK() override;

    MachineParam* m_settings;
    int m_enabled = 0;

protected:
    void OnInitPage() override;
};
