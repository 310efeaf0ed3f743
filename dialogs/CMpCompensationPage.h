#pragma once

#include <array>

#include "dialogs/CMpPage.h"

class CCGBase;
class CImageStatic;
class MachineParam;

// "Correction": the distance adjustment of X, Y and Z in percent (and of A, kept hidden). OK
// stores the factors and sends them to the machine.
class CMpCompensationPage final : public CMpPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 215;
    static constexpr int kPictureId = 1239;
    static constexpr int kXId = 1154;
    static constexpr int kYId = 1155;
    static constexpr int kZId = 1158;
    static constexpr int kALabelId = 1178;
    static constexpr int kAId = 1159;
    static constexpr int kAPercentId = 1179;
    static constexpr int kBitmapId = 394;

    CMpCompensationPage(MachineParam* settings, CCGBase* machine);

    bool OnKillActive() override;
    void OnOK() override;

    MachineParam* m_settings;
    CCGBase* m_machine;
    std::array<double, 4> m_percent{};  // X, Y, Z, A being checked

protected:
    void OnInitPage() override;

private:
    CImageStatic* m_picture;
};
