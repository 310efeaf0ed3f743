#ifndef PLATFORM_FONTS_H
#define PLATFORM_FONTS_H

namespace platform {

// The face names the texts ask for, served by the fonts the set-up installs: "Arial" by
// Liberation Sans, the Japanese faces by Noto Sans CJK JP.
void InstallFontSubstitutes();

// The application's font for the language of the texts (LoadString's choice): Liberation Sans,
// or Noto Sans CJK JP for Japanese. Call again after the language changes.
void ApplyApplicationFont();

}  // namespace platform

#endif
