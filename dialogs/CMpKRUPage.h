#pragma once

#include "dialogs/CMpPage.h"

class CImageStatic;
class MachineParam;

// "Rotary axis unit": whether the cutting area is expanded while the rotary axis unit is
// installed; greyed (and cleared by OK) when the machine has no rotary axis unit.
class CMpKRUPage final : public CMpPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 468;
    static constexpr int kPictureId = 1239;
    static constexpr int kAreaGroupId = 1487;
    static constexpr int kExpandId = 1480;
    static constexpr int kBitmapId = 394;

    explicit CMpKRUPage(MachineParam* settings);

    void OnOK() override;

    MachineParam* m_settings;

protected:
    void OnInitPage() override;

private:
    CImageStatic* m_picture;
};
