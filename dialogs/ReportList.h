#pragma once

class QTableWidget;

// A read-only list of the service screens: grid lines, whole rows selected, no row numbers,
// rows one line of text high, registered under the id.
QTableWidget* MakeReportList(int id, int columns);
// The height of one of its rows.
int ReportRowHeight(const QTableWidget* list);
