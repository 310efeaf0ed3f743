#include <memory>
#include <vector>

#include <QVBoxLayout>

#include "app/CCorvaneDoc.h"
#include "app/CCorvaneView.h"
#include "app/ConnectionUi.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "platform/StringTable.h"
#include "platform/printers/printer_list.h"
#include "tests/gallery/Gallery.h"

namespace {

class NoPrinters final : public platform::PrinterList {
public:
    // Reports failure and leaves the list as it was, so no printer is found.
    bool Enumerate(std::vector<platform::PrinterInfo>&) override { return false; }
};

// Answers each request with a fixed result at once; nothing opens that would hold up the gallery,
// and the arguments are left unchanged.
class NoQuestions final : public ConnectionUi {
public:
    int RunNoMachine(bool&) override { return 2; }
    int RunMachineList(const QStringList&) override { return 0; }
    int RunMachineDetected(MachineParam&) override { return 2; }
    void RunMachineIdChanged() override {}
    void ShowSimulationPanel(MachineParam*, MachineStatus*, CCG770Sim*) override {}
    void DropSimulationPanel() override {}
};

enum class State { Standby, Running, Paused, Error, NoResponse };

// The panel over a document whose records hold the state; the window owns the document.
class PanelWindow final : public QWidget {
public:
    // The document receives the printer list and the connection answers by reference in its
    // constructor, so both members must be declared before m_doc.
    explicit PanelWindow(State state) : m_doc(m_printers, m_questions) {
        MachineParam& settings = m_doc.Settings();
        settings.nRotAxis = 1;
        settings.nATC = 4;
        // Running uses command set 1 with coordinate system 3, the other states 0 with 1, the same
        // pairs as in the jog dialogs' records.
        settings.dwCommandSet = state == State::Running ? 1 : 0;
        settings.eCoordSys = state == State::Running ? 3 : 1;
        auto* view = new CCorvaneView(m_doc, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The main frame fits the form.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(view);
        view->OnInitialUpdate();
        MachineStatus& s = m_doc.Status();
        // Values common to all states; the switch below adds to them or, as Running does with
        // stateFlags[5], overrides them.
        s.x = 123.45;
        s.y = -67.8;
        s.z = -12.05;
        s.a = 270.0;
        s.stateFlags[5] = 1;
        s.toolSensorState = 0;
        s.portWords[4] = 0x0B;
        switch (state) {
            case State::Standby:
                break;
            case State::Running:
                s.working = 1;
                s.moving = 1;
                s.feedSpeedShown = 1200.0;
                s.spindleSpeed = 8000;
                s.lengths = {12.5, 3.25, 0.5};
                s.fourthValue = 9000.0;
                s.loadLevel = 5;
                s.workOffsetCode = 54;
                s.stateFlags[5] = 0;
                break;
            case State::Paused:
                s.paused = 1;
                // A paused job still counts as working, so both flags are set.
                s.working = 1;
                s.spindleCover = 2;
                break;
            case State::Error:
            case State::NoResponse:
                s.stateFlags[8] = 1;
                // A firmware error (emergency stop) or the lost connection.
                s.errorIds = {state == State::Error ? 7125u : 3001u};
                // Ids and texts are parallel lists. The text is looked up from the id just stored,
                // so the two cannot disagree.
                s.errorTexts = {platform::LoadString(s.errorIds.front())};
                if (state == State::Error) {
                    // A second error shows on a line of its own.
                    s.errorIds.append(7130u);
                    // Appended together with its id to keep both lists the same length: Error ends
                    // with two entries, NoResponse with one.
                    s.errorTexts.append(platform::LoadString(7130u));
                }
                break;
        }
        // Last step, as it brings the status values set above into the view.
        view->ShowRecord();
    }

private:
    NoPrinters m_printers;
    NoQuestions m_questions;
    CCorvaneDoc m_doc;
};

// One list serves all five states, so a control has to exist even in a state that has no use for
// it.
const std::vector<int> kPanelIds = {
    1214,  1213, 1216, 1218, 1220, 1279, 1280, 1281, 1217, 1219,  1221, 1227, 1282,
    1228,  1224, 1284, 1225, 1154, 1003, 1226, 1283, 1047, 1229,  1231, 1240, 1442,
    1436,  1426, 1432, 1429, 1438, 1440, 1439, 1833, 1002, 32773, 1314, 1313, 32774,
    32780, 1053, 1054, 1157, 1328, 1329, 1330, 1334, 1331, 1335,  1362, 1361, 1360,
    1367,  1366, 1365, 1406, 1409, 1875, 1882, 1419, 1424, 1420,  1425, 1421};

}  // namespace

GALLERY_WINDOW(panel_standby, kPanelIds) {
    return std::make_unique<PanelWindow>(State::Standby);
}
GALLERY_WINDOW(panel_running, kPanelIds) {
    return std::make_unique<PanelWindow>(State::Running);
}
GALLERY_WINDOW(panel_paused, kPanelIds) {
    return std::make_unique<PanelWindow>(State::Paused);
}
GALLERY_WINDOW(panel_error, kPanelIds) {
    return std::make_unique<PanelWindow>(State::Error);
}
GALLERY_WINDOW(panel_no_response, kPanelIds) {
    return std::make_unique<PanelWindow>(State::NoResponse);
}
