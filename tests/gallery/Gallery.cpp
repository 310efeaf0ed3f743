#include "tests/gallery/Gallery.h"

#include <cstdlib>

#include <QApplication>

#include "platform/Fonts.h"

const char* LanguageSuffix(Language language) {
    return language == Language::Japanese ? "ja" : "en";
}

void SetLanguage(Language language) {
    setenv("LC_ALL", language == Language::Japanese ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
    platform::ApplyApplicationFont();
}

std::vector<GalleryWindow>& GalleryWindows() {
    static std::vector<GalleryWindow> windows;
    return windows;
}

GalleryRegistration::GalleryRegistration(const char* name, std::vector<int> ids,
                                         std::function<std::unique_ptr<QWidget>()> build) {
    GalleryWindows().push_back({name, std::move(ids), std::move(build)});
}

std::unique_ptr<QWidget> ShowGalleryWindow(const GalleryWindow& window) {
    std::unique_ptr<QWidget> widget = window.build();
    widget->show();
    QApplication::processEvents();
    // A layout invalidated while the window came up is settled before the picture, as the event
    // loop settles it before an operator sees the window.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return widget;
}
