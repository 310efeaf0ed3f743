#ifndef PLATFORM_CONTROLMAP_H
#define PLATFORM_CONTROLMAP_H

#include <vector>

#include <QObject>
#include <QString>
#include <QWidget>

namespace platform {

// Every control of a window is registered under its control id: its objectName is "c<id>", so
// handlers, tests and the layout check reach it by id, as dialog code reaches a control of a
// dialog template by its id.
QString ControlName(int id);

// The id a control was registered under; -1 when it has none.
int ControlId(const QObject* control);

// Registers the control under the id and returns it, so that building and registering read as
// one step: auto* edit = RegisterControl(new QLineEdit(this), 1053);
template <class Widget>
Widget* RegisterControl(Widget* control, int id) {
    control->setObjectName(ControlName(id));
    return control;
}

// The control of the window registered under the id, when it is of the asked type; null
// otherwise. Searches the window's whole tree of children.
template <class Widget = QWidget>
Widget* FindControl(const QObject* window, int id) {
    return window->findChild<Widget*>(ControlName(id));
}

// The ids of every registered control of the window, in tree order.
std::vector<int> RegisteredIds(const QObject* window);

}  // namespace platform

#endif
