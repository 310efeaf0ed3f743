/*
 * Supplies the rows of the coordinate lists and translates between a row's position and its value.
 * The combo box holds just the texts, so FillList, RowOf and SelectedValue must be given the same
 * rows in the same order.
 */
#include "dialogs/CoordSystemRows.h"

#include <QComboBox>

#include "machine/MachineCodes.h"
#include "platform/StringTable.h"

namespace {

const std::vector<ListRow> kNcSystems{
    {2002, 3}, {2003, 4}, {2004, 5}, {2005, 6}, {2006, 7}, {2007, 8}, {2008, kCommonOffset}};
constexpr ListRow kUserRow{2000, kNativeCoordinates};
constexpr ListRow kMachineRow{2001, kMachineCoordinates};

}  // namespace

bool IsNcMode(int commandSet) {
    return (commandSet & 1) != 0;
}

std::vector<ListRow> CoordSystemRows(int commandSet, bool withMachine) {
    // With command set 1 and the machine system this gives eight rows, the machine at index 7;
    // with command set 2, bit 0 is clear and there are two.
    std::vector<ListRow> rows = IsNcMode(commandSet) ? kNcSystems : std::vector<ListRow>{kUserRow};
    if (withMachine) {
        rows.push_back(kMachineRow);
    }
    return rows;
}

const std::vector<ListRow>& OriginRows() {
    // The values add up axis flags: 3 is X and Y, 7 is X, Y and Z. The row with 8, A alone, must
    // stay at index 3 to match kAOriginRow.
    static const std::vector<ListRow> rows{{2045, 1}, {2046, 2}, {2047, 4},
                                           {2048, 8}, {2020, 3}, {2049, 7}};
    return rows;
}

void FillList(QComboBox* list, const std::vector<ListRow>& rows) {
    // Wide enough for its longest row, in every language.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->clear();
    for (const ListRow& row : rows) {
        list->addItem(platform::LoadString(row.textId));
    }
}

int RowOf(const std::vector<ListRow>& rows, int value) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].value == value) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int SelectedValue(const QComboBox* list, const std::vector<ListRow>& rows) {
    const int index = list->currentIndex();
    // Qt reports index -1 when nothing is selected.
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        return rows.empty() ? 0 : rows.front().value;
    }
    return rows[static_cast<std::size_t>(index)].value;
}
