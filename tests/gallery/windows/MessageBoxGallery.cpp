#include <QMessageBox>

#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/StringTable.h"
#include "tests/gallery/Gallery.h"

// The message boxes in each kind the program shows: a notice, a question with OK and Cancel,
// and a long two-line text.
namespace {

std::unique_ptr<QWidget> Box(const QString& text, unsigned type) {
    return platform::BuildMessageBox(nullptr, platform::LoadString(506), text, type);
}

}  // namespace

GALLERY_WINDOW(message_not_found, {}) {
    return Box(QString::asprintf(platform::LoadString(5010).toUtf8().constData(), "libkestrix.so"),
               platform::kMbOk | platform::kMbIconExclamation);
}

GALLERY_WINDOW(message_ok_cancel, {}) {
    return Box(platform::LoadString(5009), platform::kMbOkCancel | platform::kMbIconExclamation);
}

GALLERY_WINDOW(message_information, {}) {
    return Box(platform::LoadString(6203), platform::kMbOk | platform::kMbIconInformation);
}
