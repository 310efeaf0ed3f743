#ifndef TESTS_GALLERY_LAYOUTCHECK_H
#define TESTS_GALLERY_LAYOUTCHECK_H

#include <string>
#include <vector>

class QWidget;

// The faults an operator would see in a laid-out window, one line each; empty when there are
// none: a visible label, button or group title whose text does not fit its widget; two visible
// sibling controls that overlap; a window smaller than its layout asks for; a window whose content
// scrolls because it does not fit the screen; a required control id that no control carries.
std::vector<std::string> CheckLayout(const QWidget& window, const std::vector<int>& requiredIds);

#endif
