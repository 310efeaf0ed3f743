#pragma once

#include <cstdint>

#include "platform/ExchangeDialog.h"

class CCGBase;

// "EEPROM": the machine's 588-byte parameter image as five lists of named values. Get
// Parameter saves the raw image to a file, File Open loads one (only a regular file of exactly
// the image's size), Put Parameter writes the image held back to the machine.
class CEepromDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 471;
    // FCT2PROF, USR3PROF, USR4PROF, USR5PROF, FCT3PROF.
    static constexpr int kListIds[] = {1486, 1487, 1488, 1489, 1490};
    static constexpr int kGetParameterId = 1482;
    static constexpr int kFileOpenId = 1484;
    static constexpr int kPutParameterId = 1491;

    // The image is the opener's buffer, read whole from the machine; size its length. An image
    // of any other size is shown as nothing and never written.
    CEepromDlg(CCGBase* machine, std::uint8_t* image, int size, QWidget* parent = nullptr);

    void OnGetParameter();
    void OnFileOpen();
    void OnPutParameter();

protected:
    void OnInitDialog() override;

private:
    bool ImageUsable() const;
    void FillLists();

    CCGBase* m_machine;
    std::uint8_t* m_image;
    int m_size;
};
