#ifndef CONTROLS_CSTATUSPICTURE_H
#define CONTROLS_CSTATUSPICTURE_H

#include <array>

#include "controls/CImageStatic.h"

// A picture of six states, chosen by index.
class CStatusPicture : public CImageStatic {
    Q_OBJECT

public:
    static constexpr int kPictures = 6;

    explicit CStatusPicture(QWidget* parent = nullptr);
    ~CStatusPicture() override;

    void LoadBitmaps();
    // Indices 0 to 5 show their picture; any other index changes nothing.
    void SetIndex(int index);

private:
    std::array<CMaskedBitmap, kPictures> m_pictures;
};

#endif
