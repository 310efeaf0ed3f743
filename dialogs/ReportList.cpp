/*
 * Makes an empty read-only table whose row height follows its font, and reports that height back
 * from the header, so callers sizing a list need not repeat the sum.
 */
#include "dialogs/ReportList.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include "platform/ControlMap.h"

QTableWidget* MakeReportList(int id, int columns) {
    auto* list = platform::RegisterControl(new QTableWidget(0, columns), id);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A font 16 pixels high gives rows of 22. The same figure is the minimum, so rows cannot be
    // dragged lower than that.
    const int rowHeight = QFontMetrics(list->font()).height() + 6;
    list->verticalHeader()->setMinimumSectionSize(rowHeight);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    return list;
}

int ReportRowHeight(const QTableWidget* list) {
    return list->verticalHeader()->defaultSectionSize();
}
