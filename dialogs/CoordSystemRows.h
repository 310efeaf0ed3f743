#pragma once

#include <vector>

class QComboBox;

// The rows of the coordinate-system and origin lists of the jog dialogs: a string id and the
// coordinate-system number (or the axis flags) of each row.
struct ListRow {
    unsigned textId;
    int value;
};

// The systems of the command set (bit 0 of dwCommandSet: NC code): native mode has the user
// system only, NC mode G54 to G59 and EXOFS; the machine system last when asked for.
std::vector<ListRow> CoordSystemRows(int commandSet, bool withMachine);

// The origins one can go to or set, with their axis flags (bit 0 X ... bit 3 A).
const std::vector<ListRow>& OriginRows();
inline constexpr int kAOriginRow = 3;

bool IsNcMode(int commandSet);

void FillList(QComboBox* list, const std::vector<ListRow>& rows);
// The row whose value is the one asked for; 0 when none is.
int RowOf(const std::vector<ListRow>& rows, int value);
// The value of the selected row; the first row's when nothing is selected.
int SelectedValue(const QComboBox* list, const std::vector<ListRow>& rows);
