// The document's readiness, command enabling, dialog positions, open dialog and close.
#include <QDialog>

#include "app/CCorvaneApp.h"
#include "app/CCorvaneDoc.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/EventLoopTop.h"
#include "app/MachineParamFile.h"
#include "machine/CCGBase.h"
#include "machine/MachineStatus.h"
#include "platform/WindowPlacement.h"

namespace {

// The dialogs with a remembered centre, by key, in the order of their slots.
constexpr int kDialogKeys[MachineParam::kDialogPositions] = {193, 166, 169, 216, 141, 146,
                                                             150, 231, 151, 148, 199};

IntPair* SlotOf(MachineParam& settings, int key) {
    for (std::size_t i = 0; i < std::size(kDialogKeys); ++i) {
        if (kDialogKeys[i] == key) {
            return &settings.cDialogPos[i];
        }
    }
    return nullptr;
}

}  // namespace

CCorvaneView* CCorvaneDoc::View() const {
    return static_cast<CCorvaneView*>(m_view.data());
}

void CCorvaneDoc::OnInitialUpdate() {
    CMainFrame* frame = CCorvaneApp::Get()->MainFrame();
    if (!m_view) {
        auto* view = new CCorvaneView(*this);
        m_view = view;
        frame->SetView(view);
        view->RegisterCommands(frame->Router());
    }
    View()->OnInitialUpdate();
    // The frame shrinks to the form; it never grows beyond its size.
    frame->setFixedSize(frame->size().boundedTo(frame->sizeHint()));
}

bool CCorvaneDoc::IsReady() const {
    return m_status.stateFlags[kReadyFlag] == 1 && m_status.working == 0;
}

bool CCorvaneDoc::IsSuspended() const {
    const CCorvaneApp* app = CCorvaneApp::Get();
    return app && app->MainFrame() && app->MainFrame()->IsSuspended();
}

void CCorvaneDoc::LoadDialogPos(int key, int& x, int& y) {
    IntPair* slot = SlotOf(m_settings, key);
    if (!slot) {
        return;
    }
    if (slot->x == -1 && slot->y == -1 && m_view) {
        const QRect r(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
        const int right = r.left() + r.width();
        const int bottom = r.top() + r.height();
        *slot = IntPair{r.left() + (right - r.left()) / 2, r.top() + (bottom - r.top()) / 2};
    }
    x = slot->x;
    y = slot->y;
}

void CCorvaneDoc::SaveDialogPos(int key, int x, int y) {
    if (IntPair* slot = SlotOf(m_settings, key)) {
        *slot = IntPair{x, y};
    }
}

void CCorvaneDoc::CloseModalDialog() {
    if (QDialog* dialog = m_openDialog.data()) {
        m_openDialog = nullptr;
        dialog->close();
    }
}

void CCorvaneDoc::OnCloseDocument() {
    SetConnected(0);
    CloseModalDialog();
    if (m_machine) {
        m_machine->StopPolling();
        m_machine->Finalize();
    }
    SaveSettings();
    if (CCorvaneView* view = View()) {
        view->SetClosing(1);
    }
    m_closePending = 1;
    if (m_realMachine == 0 && AtTopOfEventLoop()) {
        FinishClose();
    }
}

void CCorvaneDoc::SaveSettings() {
    CCorvaneApp& app = *CCorvaneApp::Get();
    if (CMainFrame* frame = app.MainFrame()) {
        // The frame's corner, where the next start puts the frame: the client area's would move
        // the window down by its title bar at every start.
        const QPoint corner = platform::FrameGeometryOf(*frame).topLeft();
        m_settings.cWindowPos = IntPair{corner.x(), corner.y()};
    }
    // Before a machine has its folder there is no settings file to write.
    const std::string file = app.Folders().GetMachineSettingsFile();
    if (!file.empty() && !WriteMachineParam(m_settings, file)) {
        // A file that could not be read is kept as it is: saving it would lose what it holds.
        app.WriteLog("CCorvaneDoc::SaveSettings " + file + " was not written");
    }
}

void CCorvaneDoc::FinishClose() {
    if (IsClosed()) {
        return;
    }
    if (m_machine) {
        m_machine->Finalize2();
    }
    CDocumentBase::OnCloseDocument();
}
