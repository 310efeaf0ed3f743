#pragma once

#include "platform/ExchangeDialog.h"

class CCGBase;
class CCorvaneDoc;
class MachineParam;
class MachineProfile;

namespace platform {
class PrinterList;
}

// "Modeling Machine Setup": the machine the program is connected to (model, machine ID,
// spindle or tool-changer unit, table) and its printer. "Re-seek" runs the document's connect
// sequence again; "Change" chooses the table type and keeps it in the application profile.
class CMachineSetupDlg final : public platform::ExchangeDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 133;
    static constexpr int kModelNameId = 1100;
    static constexpr int kMachineIdId = 1101;
    static constexpr int kSpindleLabelId = 1014;
    static constexpr int kSpindleUnitId = 1154;
    static constexpr int kTableLabelId = 1015;
    static constexpr int kTableId = 1155;
    static constexpr int kChangeId = 1290;
    static constexpr int kReseekId = 1289;
    static constexpr int kPrinterNameId = 1426;
    static constexpr int kPrinterStatusId = 1023;
    static constexpr int kPrinterDriverId = 1024;
    static constexpr int kPrinterPortId = 1025;
    static constexpr int kPrinterCommentId = 1026;

    // The printers are those the document finds its machine among.
    CMachineSetupDlg(CCGBase* machine, MachineProfile* profile, MachineParam* settings,
                     CCorvaneDoc* document, platform::PrinterList& printers,
                     QWidget* parent = nullptr);

    // What the dialog works on; after a Re-seek, the document's records and new machine.
    MachineProfile* m_profile;
    MachineParam* m_settings;
    CCGBase* m_machine;
    CCorvaneDoc* m_document;

    void OnChange();
    void OnReseek();

protected:
    bool Exchange(bool save) override;

private:
    void FillTable();
    // The printer and its information; false when the printers cannot be listed.
    bool FillPrinter();

    platform::PrinterList& m_printers;
};
