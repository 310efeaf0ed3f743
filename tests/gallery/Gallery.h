#ifndef TESTS_GALLERY_GALLERY_H
#define TESTS_GALLERY_GALLERY_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

// Every window of the program, built offscreen in each language for the gallery's pictures and
// for the layout check. A window joins with one registration in a file of tests/gallery/windows:
//
//   GALLERY_WINDOW(about_box, {1276, 1278, 1279, 1277, 1280, 1}) {
//       return std::make_unique<CAboutDlg>(...);
//   }
//
// The ids are the controls its Part lists; each must exist under its id.
struct GalleryWindow {
    std::string name;
    std::vector<int> requiredIds;
    std::function<std::unique_ptr<QWidget>()> build;
};

enum class Language { English, Japanese };

// "en" or "ja", the suffix of the pictures.
const char* LanguageSuffix(Language language);
// Makes LoadString and the application font use the language from now on.
void SetLanguage(Language language);

std::vector<GalleryWindow>& GalleryWindows();

struct GalleryRegistration {
    GalleryRegistration(const char* name, std::vector<int> ids,
                        std::function<std::unique_ptr<QWidget>()> build);
};

// Builds the window, shows it offscreen and lets its layout settle.
std::unique_ptr<QWidget> ShowGalleryWindow(const GalleryWindow& window);

#define GALLERY_WINDOW(name, ...)                                                                \
    static std::unique_ptr<QWidget> BuildGallery_##name();                                       \
    static const GalleryRegistration g_gallery_##name(#name, __VA_ARGS__, &BuildGallery_##name); \
    static std::unique_ptr<QWidget> BuildGallery_##name()

#endif
