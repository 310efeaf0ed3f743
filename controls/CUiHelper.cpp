/*
 * Turns lists of resource ids into combo entries and pictures.
 */
#include "controls/CUiHelper.h"

#include <algorithm>

#include <QComboBox>

#include "controls/CImageStatic.h"
#include "platform/StringTable.h"

CUiHelper::~CUiHelper() = default;

void CUiHelper::FillCombo(QComboBox* combo, std::span<const unsigned> stringIds,
                          int selection) const {
    // Entries are added after those already there, so the selection index counts the older ones
    // too.
    for (unsigned id : stringIds) {
        combo->addItem(platform::LoadString(id));
    }
    combo->setCurrentIndex(selection);
}

void CUiHelper::SetBitmaps(std::span<CImageStatic* const> statics, std::span<const int> bitmapIds,
                           QColor colour) const {
    // The shorter list sets the count: five statics with three ids leave the last two unchanged.
    const std::size_t count = std::min(statics.size(), bitmapIds.size());
    for (std::size_t i = 0; i < count; ++i) {
        statics[i]->SetBitmap(bitmapIds[i], 0, colour);
    }
}
