/*
 * Loads one picture or a pair as a unit, so a failed load leaves nothing held.
 */
#include "controls/CMaskedBitmap.h"

#include "platform/BitmapStore.h"

int CMaskedBitmap::Load(int imageId, int secondId) {
    m_bitmap = QPixmap();
    m_second = QPixmap();
    // Loaded into locals first, so a missing second picture cannot leave the first one held.
    QPixmap image = platform::LoadBitmap(imageId);
    QPixmap second;
    if (secondId != 0) {
        second = platform::LoadBitmap(secondId);
    }
    if (image.isNull() || (secondId != 0 && second.isNull())) {
        return 0;
    }
    m_bitmap = image;
    m_second = second;
    return 1;
}

int CMaskedBitmap::LoadMasked(int imageId, int secondId, QColor) {
    return Load(imageId, secondId);
}

int CMaskedBitmap::LoadPlain(int imageId, int secondId) {
    // A second id is refused, not ignored: the held pictures are dropped too.
    if (secondId != 0) {
        *this = CMaskedBitmap();
        return 0;
    }
    return Load(imageId, 0);
}
