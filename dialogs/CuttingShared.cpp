/*
 * Small helpers for the cutting dialogs: a preview font, a file name taken from a path, switching
 * a control on or off, and a captioned message box.
 */
#include "dialogs/CuttingShared.h"

#include <QStringList>

#include "app/StringIds.h"
#include "controls/CImagePushButton.h"
#include "dialogs/CuttingTexts.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"

namespace {

constexpr int kPreviewPoints = 9;

}  // namespace

QFont PreviewFont() {
    QFont font(platform::LoadString(cut_ids::kPreviewFace), kPreviewPoints);
    // Families are tried in this order; the style hint guides the choice when neither is
    // installed.
    font.setFamilies(
        {QStringLiteral("Noto Sans Mono CJK JP"), platform::LoadString(cut_ids::kPreviewFace)});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QString FileNamePart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/jobs/part.nc" gives "part.nc", while "/part.nc" has its slash at 0 and comes back whole,
    // as does a path without one.
    return slash > 0 ? path.mid(slash + 1) : path;
}

void EnableControl(QWidget* window, int id, bool on) {
    if (auto* picture = platform::FindControl<CImagePushButton>(window, id)) {
        picture->Enable(on ? 1 : 0);
    } else {
        // The id must belong to a control of the window, since the result is used unchecked.
        platform::FindControl<QWidget>(window, id)->setEnabled(on);
    }
}

int CuttingMessage(QWidget* owner, const QString& text, unsigned type) {
    return platform::MessageBoxes().Show(owner, platform::LoadString(ids::kProductName), text,
                                         type);
}
