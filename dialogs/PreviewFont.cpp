/*
 * Builds the preview font from two families in order of preference, the named CJK face first and
 * the string-table face second. The typewriter hint and fixed pitch guide Qt's substitute when
 * neither is present.
 */
#include "dialogs/PreviewFont.h"

#include <QStringList>

#include "dialogs/CuttingTexts.h"
#include "platform/StringTable.h"

namespace {

constexpr int kPreviewPoints = 9;

}  // namespace

QFont PreviewFont() {
    QFont font(platform::LoadString(cut_ids::kPreviewFace), kPreviewPoints);
    font.setFamilies(
        {QStringLiteral("Noto Sans Mono CJK JP"), platform::LoadString(cut_ids::kPreviewFace)});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
