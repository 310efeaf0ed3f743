/*
 * Describes tool lengths to the shared offset dialog and passes the stored lengths on to the
 * machine. OnStored reads them from the settings, not from the edit boxes, so it relies on the new
 * values having been written there first.
 */
#include "dialogs/CToolLenOffsetDlg.h"

#include <array>
#include <cmath>

#include "dialogs/ToolDialogTexts.h"
#include "machine/CCGBase.h"
#include "machine/MachineParam.h"

namespace {

constexpr std::array<int, 4> kUnitIds{1152, 1153, 1155, 1156};
constexpr double kThousandthsPerMm = 1000.0;

const CToolOffsetDlg::Kind kLength{CToolLenOffsetDlg::kTemplateId,
                                   tool_ids::kLengthOffsetCaption,
                                   398,
                                   kUnitIds,
                                   200.0,
                                   &ToolComp::dLength};

}  // namespace

CToolLenOffsetDlg::CToolLenOffsetDlg(MachineParam* settings, MachineStatus* status,
                                     CCGBase* machine, QWidget* parent)
    : CToolOffsetDlg(kLength, settings, status, parent) {
    // An inherited member, so it cannot be set in the initializer list.
    m_machine = machine;
}

CToolLenOffsetDlg::~CToolLenOffsetDlg() = default;

void CToolLenOffsetDlg::OnStored() {
    if (!m_machine || !m_settings) {
        return;
    }
    for (int n = 0; n < Rows(); ++n) {
        // Thousandths of a millimetre, rounded: 2.01 mm is 2010, not 2009.
        const double length = m_settings->toolComp[static_cast<std::size_t>(n)].dLength;
        // The stocker is given as a bit, not a number: row 0 sends 1, row 3 sends 8.
        m_machine->SetStockerToolLength(1 << n,
                                        static_cast<int>(std::lround(length * kThousandthsPerMm)));
    }
}
