#ifndef PLATFORM_COMMANDROUTER_H
#define PLATFORM_COMMANDROUTER_H

#include <functional>
#include <map>
#include <vector>

#include <QObject>

class QAction;
class QMenu;

namespace platform {

// One QAction per command id, with the handler that carries the command out and the rule that
// says when it may. Menus, toolbar buttons and shortcuts all trigger the same action. A command
// without a handler is disabled. Rules re-run on every Update (the panel's tick calls it) and
// before a watched menu opens; Execute asks the rule again, so a command that became disallowed
// since the last update does nothing.
class CommandRouter final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;
    using EnableRule = std::function<bool()>;

    explicit CommandRouter(QObject* parent = nullptr);

    // The action of the command, made on first use (objectName "cmd<id>", data the id).
    QAction* Action(int id);
    // Gives the command its handler and its rule (none: always enabled), replacing any earlier.
    void SetHandler(int id, Handler handler, EnableRule rule = {});

    bool IsEnabled(int id) const;
    // Runs the handler when the command is enabled now; false when it was refused.
    bool Execute(int id);
    // Re-runs every rule and enables or disables the actions.
    void Update();
    // Updates before the menu opens.
    void WatchMenu(QMenu* menu);

    std::vector<int> Ids() const;

private:
    struct Command {
        QAction* action = nullptr;
        Handler handler;
        EnableRule rule;
    };

    std::map<int, Command> m_commands;
};

}  // namespace platform

#endif
