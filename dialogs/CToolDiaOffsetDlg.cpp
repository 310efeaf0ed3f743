/*
 * Describes cutter diameters to the shared offset dialog through one constant record (caption,
 * unit labels, limit and the ToolComp field to edit) and adds no behaviour of its own.
 */
#include "dialogs/CToolDiaOffsetDlg.h"

#include <array>

#include "dialogs/ToolDialogTexts.h"
#include "machine/MachineParam.h"

namespace {

// Ordered by position, not by number: 1154 is the fifth entry, after 1156.
constexpr std::array<int, 8> kUnitIds{1152, 1153, 1155, 1156, 1154, 1157, 1158, 1159};

const CToolOffsetDlg::Kind kDiameter{CToolDiaOffsetDlg::kTemplateId,
                                     tool_ids::kDiameterOffsetCaption,
                                     399,
                                     kUnitIds,
                                     10.0,
                                     &ToolComp::dCutter};

}  // namespace

CToolDiaOffsetDlg::CToolDiaOffsetDlg(MachineParam* settings, MachineStatus* status, QWidget* parent)
    : CToolOffsetDlg(kDiameter, settings, status, parent) {}

CToolDiaOffsetDlg::~CToolDiaOffsetDlg() = default;
