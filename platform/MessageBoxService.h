#ifndef PLATFORM_MESSAGEBOXSERVICE_H
#define PLATFORM_MESSAGEBOXSERVICE_H

#include <memory>

#include <QString>

class QMessageBox;
class QWidget;

namespace platform {

// Shows one message box and returns the button pressed. Types and results are the values of
// MessageBoxCodes.h. Tests install a scripted service; the program uses QMessageBox.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int Show(QWidget* owner, const QString& caption, const QString& text,
                     unsigned type) = 0;
};

// The button texts of the boxes, in the language of the other texts: string
// kButtonTextIds + the button's result value (OK, Cancel, Abort, Retry, Ignore, Yes, No).
inline constexpr unsigned kButtonTextIds = 40000;

// The service in use: QMessageBox until another one is installed.
MessageBoxService& MessageBoxes();
// Installs a service (null: QMessageBox again) and returns the one it replaces.
MessageBoxService* SetMessageBoxes(MessageBoxService* service);

// The box Show runs for a type: its buttons, icon and default button, with Windows line ends
// turned into line breaks. Escape answers Cancel where the box has it (No in a Yes/No box,
// the only button of an OK box).
std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* owner, const QString& caption,
                                             const QString& text, unsigned type);
// The result value of the button that closed a box built above.
int MessageBoxResult(const QMessageBox& box);

}  // namespace platform

#endif
