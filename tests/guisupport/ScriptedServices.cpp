/*
 * Plays the operator and the power service for tests, so code that would open a box or dialog gets
 * its answer at once. The message box and file dialog classes put themselves in place on
 * construction and put the earlier service back on destruction, so nested ones must end in reverse
 * order. Each call is recorded first, then takes the front of its answer queue.
 */
#include "tests/guisupport/ScriptedServices.h"

#include "platform/MessageBoxCodes.h"

namespace {

// A third-button default counts only for the three-button types: kMbYesNo with kMbDefButton3 gives
// kIdYes.
int DefaultAnswer(unsigned type) {
    using namespace platform;
    const bool second = (type & kMbDefMask) == kMbDefButton2;
    const bool third = (type & kMbDefMask) == kMbDefButton3;
    switch (type & kMbTypeMask) {
        case kMbOkCancel:
            return second ? kIdCancel : kIdOk;
        case kMbAbortRetryIgnore:
            return third ? kIdIgnore : second ? kIdRetry : kIdAbort;
        case kMbYesNoCancel:
            return third ? kIdCancel : second ? kIdNo : kIdYes;
        case kMbYesNo:
            return second ? kIdNo : kIdYes;
        case kMbRetryCancel:
            return second ? kIdCancel : kIdRetry;
        default:
            return kIdOk;
    }
}

}  // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(platform::SetMessageBoxes(this)) {}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    platform::SetMessageBoxes(m_previous);
}

int ScriptedMessageBoxes::Show(QWidget* owner, const QString& caption, const QString& text,
                               unsigned type) {
    shown.push_back({owner, caption, text, type});
    if (answers.empty()) {
        return DefaultAnswer(type);
    }
    // Taken as it is, without a check that the box's type has such a button.
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

ScriptedFileDialogs::ScriptedFileDialogs() : m_previous(platform::SetFileDialogs(this)) {}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    platform::SetFileDialogs(m_previous);
}

// A queued nullopt is used up like a name, so a cancel can stand between two answers.
std::optional<QString> ScriptedFileDialogs::Next(const platform::FileDialogRequest& request) {
    requests.push_back(request);
    if (answers.empty()) {
        return std::nullopt;
    }
    std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedFileDialogs::OpenFile(QWidget*,
                                                     const platform::FileDialogRequest& request) {
    return Next(request);
}

QStringList ScriptedFileDialogs::OpenFiles(QWidget*, const platform::FileDialogRequest& request) {
    const std::optional<QString> answer = Next(request);
    // One answer holds the whole selection, a name per line: "a\nb" gives two files, while a
    // cancel gives an empty list.
    return answer ? answer->split(QLatin1Char('\n')) : QStringList();
}

std::optional<QString> ScriptedFileDialogs::SaveFile(QWidget*,
                                                     const platform::FileDialogRequest& request) {
    return Next(request);
}

bool ScriptedPower::KeepAwake() {
    ++keepAwakeCalls;
    return keepAwakeResult;
}

void ScriptedPower::RestoreState() {
    ++restoreCalls;
}
