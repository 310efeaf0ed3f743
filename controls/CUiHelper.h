#ifndef CONTROLS_CUIHELPER_H
#define CONTROLS_CUIHELPER_H

#include <span>

#include <QColor>

class CImageStatic;
class QComboBox;

// Fills combo boxes from string ids and gives a row of picture statics their pictures.
class CUiHelper {
public:
    virtual ~CUiHelper();

    // Adds the text of each id in order, then selects the entry at the selection index.
    void FillCombo(QComboBox* combo, std::span<const unsigned> stringIds, int selection) const;
    // Static i shows bitmap i.
    void SetBitmaps(std::span<CImageStatic* const> statics, std::span<const int> bitmapIds,
                    QColor colour) const;
};

#endif
