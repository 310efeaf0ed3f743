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

// A failed save naming a long tool file: the path wraps, its end stays in sight.
GALLERY_WINDOW(message_long_path, {}) {
    const QString path =
        QStringLiteral("/home/operator/.local/share/Trelmar Corporation/CV_KT316/Id/3/Tool/") +
        QString(120, QLatin1Char('W')) + QStringLiteral(".tol");
    return Box(platform::LoadString(41624).arg(path),
               platform::kMbOk | platform::kMbIconExclamation);
}
