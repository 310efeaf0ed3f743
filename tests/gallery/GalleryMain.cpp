/*
 * Each language is set before its windows are built, so every matching window is built, shown,
 * saved as a picture and checked once per language. Layout faults are counted and the run goes on,
 * while a picture that cannot be written ends it at once with status 2.
 */
#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>

#include "platform/Fonts.h"
#include "tests/gallery/Gallery.h"
#include "tests/gallery/LayoutCheck.h"

// Writes <dir>/<window>_<en|ja>.png for every window of the gallery, or for those whose name
// starts with PREFIX, and prints the layout faults it finds; exit status 1 when there are any.
// QT_QPA_PLATFORM set beforehand gives another screen.
int main(int argc, char** argv) {
    // The last argument 0 keeps a value already in the environment. This must come before
    // QApplication, whose constructor picks the platform plugin.
    setenv("QT_QPA_PLATFORM", GALLERY_PLATFORM, 0);
    QApplication app(argc, argv);
    // Counted after QApplication has taken out of argc and argv the options that are its own.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIR [PREFIX]\n", argv[0]);
        return 2;
    }
    // An empty prefix is found at position 0 of every name, so without PREFIX no window is
    // skipped.
    const std::string prefix = argc == 3 ? argv[2] : "";
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 2;
    }
    platform::InstallFontSubstitutes();
    int faults = 0;
    for (Language language : {Language::English, Language::Japanese}) {
        SetLanguage(language);
        for (const GalleryWindow& window : GalleryWindows()) {
            if (window.name.rfind(prefix, 0) != 0) {
                continue;
            }
            const std::unique_ptr<QWidget> widget = ShowGalleryWindow(window);
            const QString file = dir.filePath(
                QStringLiteral("%1_%2.png")
                    .arg(QString::fromStdString(window.name), LanguageSuffix(language)));
            if (!widget->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 2;
            }
            for (const std::string& fault : CheckLayout(*widget, window.requiredIds)) {
                std::printf("%s (%s): %s\n", window.name.c_str(), LanguageSuffix(language),
                            fault.c_str());
                ++faults;
            }
            std::printf("%s\n", qPrintable(file));
        }
    }
    return faults == 0 ? 0 : 1;
}
