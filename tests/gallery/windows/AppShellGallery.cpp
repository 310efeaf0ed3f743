#include "app/CAboutDlg.h"
#include "app/CDocumentBase.h"
#include "app/CMainFrame.h"
#include "tests/gallery/Gallery.h"

// The main frame as the program opens it (its 1500 x 800 rectangle; the panel view is not in
// it yet) and the About box before and after a machine has reported its versions.
GALLERY_WINDOW(main_frame, {32772, 32778, 32828, 32779, 32776, 32823, 32824, 32825, 32785, 32781}) {
    static CDocumentBase document;
    auto frame = std::make_unique<CMainFrame>();
    frame->PreCreateWindow(QRect(0, 0, 1500, 800));
    frame->OnCreate();
    frame->SetDocument(&document);
    // As it looks once the document has given the commands their handlers.
    for (int command : CMainFrame::kToolbarCommands) {
        frame->Router().SetHandler(command, [] {});
    }
    return frame;
}

GALLERY_WINDOW(about_box, {1276, 1278, 1279, 1277, 1280, 1}) {
    return std::make_unique<CAboutDlg>(std::array<QString, 5>{"1.0.0", "1.0.0", "1.0.0", "", ""});
}

GALLERY_WINDOW(about_box_connected, {1276, 1278, 1279, 1277, 1280, 1}) {
    return std::make_unique<CAboutDlg>(
        std::array<QString, 5>{"1.0.0", "1.0.0", "1.0.0", "Ver 2.10", "Ver 1.03"});
}
