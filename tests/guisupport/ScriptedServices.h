#ifndef TESTS_GUISUPPORT_SCRIPTEDSERVICES_H
#define TESTS_GUISUPPORT_SCRIPTEDSERVICES_H

#include <deque>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PowerService.h"

// Stand-ins for the operator, installed for as long as they live. Each records what it was
// asked and answers from its script.

// Message boxes: answers are taken in order; without one, the box's default button answers.
class ScriptedMessageBoxes final : public platform::MessageBoxService {
public:
    struct Box {
        QWidget* owner;
        QString caption;
        QString text;
        unsigned type;
    };

    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;

    int Show(QWidget* owner, const QString& caption, const QString& text, unsigned type) override;

    std::deque<int> answers;
    std::vector<Box> shown;

private:
    platform::MessageBoxService* m_previous;
};

// File dialogs: answers are taken in order (nullopt: cancelled); without one, cancelled.
class ScriptedFileDialogs final : public platform::FileDialogService {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    std::optional<QString> OpenFile(QWidget* owner,
                                    const platform::FileDialogRequest& request) override;
    QStringList OpenFiles(QWidget* owner, const platform::FileDialogRequest& request) override;
    std::optional<QString> SaveFile(QWidget* owner,
                                    const platform::FileDialogRequest& request) override;

    std::deque<std::optional<QString>> answers;
    std::vector<platform::FileDialogRequest> requests;

private:
    std::optional<QString> Next(const platform::FileDialogRequest& request);
    platform::FileDialogService* m_previous;
};

// Power: KeepAwake answers keepAwakeResult; Broadcast sends an event as the system would.
class ScriptedPower final : public platform::PowerService {
public:
    bool KeepAwake() override;
    void RestoreState() override;
    void Broadcast(unsigned event) { emit PowerBroadcast(event); }

    bool keepAwakeResult = true;
    int keepAwakeCalls = 0;
    int restoreCalls = 0;
};

#endif
