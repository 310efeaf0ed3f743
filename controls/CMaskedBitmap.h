#ifndef CONTROLS_CMASKEDBITMAP_H
#define CONTROLS_CMASKEDBITMAP_H

#include <QColor>
#include <QPixmap>

// One picture of an image control, loaded by bitmap id from the bitmap store. The store draws
// the picture on a transparent background, so it shows over any dialog colour. A second image
// can be loaded beside it; it is held, never combined or shown.
class CMaskedBitmap final {
public:
    // Drops what it holds and loads the picture (and the second one for a non-zero id); 1, or
    // 0 with nothing held when a picture is missing.
    int Load(int imageId, int secondId);
    // Load; the colour is the background the picture is meant for.
    int LoadMasked(int imageId, int secondId, QColor colour);
    // Load, without a second image.
    int LoadPlain(int imageId, int secondId);

    const QPixmap& Pixmap() const { return m_bitmap; }
    bool IsLoaded() const { return !m_bitmap.isNull(); }

private:
    QPixmap m_bitmap;
    QPixmap m_second;
};

#endif
