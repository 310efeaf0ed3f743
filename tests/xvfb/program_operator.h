// What the operators preloaded into the real program share: how they name a window, when a
// window takes keys, how they press them, and how they find the simulation's main window.
#ifndef TESTS_XVFB_PROGRAM_OPERATOR_H
#define TESTS_XVFB_PROGRAM_OPERATOR_H

#include <QMainWindow>
#include <QString>
#include <QWidget>

// The window's class and title, and a message box's text after them.
QString Describe(const QWidget* window);

// A window takes keys once it is the active one; until then the next look tries again.
bool Activated(QWidget* window);

// Keys go from an event of their own: what they start may run a nested event loop (a dialog, the
// job), inside which the operator's timer must go on looking (a timer does not fire again while
// its handler runs). Pressed only while the window is still the active modal one.
void PressLater(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The visible main window whose title names the simulation, or null.
QMainWindow* SimulationWindow();

#endif
