/*
 * Loads six pictures up front and shows one by index. LoadBitmaps has to come before SetIndex,
 * which would otherwise apply a null pixmap.
 */
#include "controls/CStatusPicture.h"

#include "controls/DialogBackground.h"

namespace {

// The position is the index given to SetIndex: 2 shows bitmap 429.
constexpr std::array<int, CStatusPicture::kPictures> kBitmapIds{430, 431, 429, 433, 432, 427};

}  // namespace

CStatusPicture::CStatusPicture(QWidget* parent) : CImageStatic(parent) {}

CStatusPicture::~CStatusPicture() = default;

void CStatusPicture::LoadBitmaps() {
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        m_pictures[i].LoadMasked(kBitmapIds[i], 0, kDialogBackground);
    }
}

void CStatusPicture::SetIndex(int index) {
    if (index >= 0 && index < kPictures) {
        Holder().ApplyImage(m_pictures[static_cast<std::size_t>(index)].Pixmap());
    }
}
