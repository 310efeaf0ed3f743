/*
 * Registers substitutes for the font faces that texts name and sets the application font by the
 * current text language. The substitutions are process-wide, while the font reflects
 * UseJapaneseStrings at the moment of the call.
 */
#include "platform/Fonts.h"

#include <QApplication>
#include <QFont>

#include "platform/StringTable.h"

namespace platform {
namespace {

const char* const kLatinFace = "Liberation Sans";
const char* const kJapaneseFace = "Noto Sans CJK JP";
constexpr int kPointSize = 10;

}  // namespace

void InstallFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QString::fromLatin1(kLatinFace));
    // Some faces appear under their Japanese names as well, and these need fromUtf8 because
    // Latin-1 cannot hold them.
    for (const char* face : {"MS UI Gothic", "MS Gothic", "MS PGothic", "Meiryo", "MS Mincho",
                             "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "メイリオ"}) {
        QFont::insertSubstitution(QString::fromUtf8(face), QString::fromLatin1(kJapaneseFace));
    }
    // Latin text keeps its face; Japanese text inside it falls back to the Japanese face.
    QFont::insertSubstitution(QString::fromLatin1(kLatinFace), QString::fromLatin1(kJapaneseFace));
}

void ApplyApplicationFont() {
    QApplication::setFont(
        QFont(QString::fromLatin1(UseJapaneseStrings() ? kJapaneseFace : kLatinFace), kPointSize));
}

}  // namespace platform
