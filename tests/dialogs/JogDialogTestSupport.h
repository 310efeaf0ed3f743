#ifndef TESTS_DIALOGS_JOGDIALOGTESTSUPPORT_H
#define TESTS_DIALOGS_JOGDIALOGTESTSUPPORT_H

#include <memory>
#include <vector>

#include <QString>

#include "app/CCorvaneApp.h"
#include "app/CDocumentBase.h"
#include "app/JogDialogState.h"
#include "controls/MachineRecords.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/MachineTestSupport.h"

class QWidget;

// The real machine on the emulator, standing at X 50, Y 80, Z -20 mm, A 0 in a work area of
// 0..300 x 0..200 x -120..0 mm, with the application object for the message boxes, the
// operator's answers by script and the document's jog-dialog record.
class JogDialogTest : public EmulatorMachineTest {
protected:
    void SetUp() override;

    void PlaceAt(double x, double y, double z, double a);
    // The machine position in millimetres (A in degrees).
    std::vector<double> Position() const;
    void SetPort(unsigned index, std::uint16_t word);

    template <class Dialog>
    std::unique_ptr<Dialog> Open() {
        auto dialog = std::make_unique<Dialog>(
            MachineRecords{&m_profile, &m_settings, &m_status, &m_machine},
            [this](int row) { panelRows.push_back(row); }, &m_state);
        dialog->show();
        return dialog;
    }

    // Operator input by mouse and keyboard.
    static void Click(QWidget* dialog, int id);
    static void Choose(QWidget* dialog, int id, int row);
    static void Type(QWidget* dialog, int id, const QString& text);
    static bool Enabled(QWidget* dialog, int id);
    static QString Text(QWidget* dialog, int id);

    // The string ids of the boxes shown so far (0 for a text of no id below).
    std::vector<unsigned> ShownIds() const;
    // Words of the last request of the code.
    std::vector<std::int32_t> Words(int code) const;
    // Stop requests after the last jog request; -1 when there was no jog.
    int StopsAfterLastJog() const;
    bool StoppedAfterLastJog() const;
    bool UseLockFree() const;

    ScriptedPower m_power;
    CCorvaneApp m_app{AppEnvironment{}, m_power, nullptr};
    ScriptedMessageBoxes m_boxes;
    JogDialogState m_state;
    std::vector<int> panelRows;
};

#endif
