/*
 * Keeps one action per command id in step with its handler and enable rule. A triggered action
 * goes to Execute, which asks IsEnabled before running the handler; Update applies the same test
 * to every action, so what is shown and what may run follow one rule.
 */
#include "platform/CommandRouter.h"

#include <QAction>
#include <QMenu>

namespace platform {

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {}

QAction* CommandRouter::Action(int id) {
    // The lookup inserts an empty entry for a new id, and the action is filled in at once.
    Command& command = m_commands[id];
    if (!command.action) {
        command.action = new QAction(this);
        command.action->setObjectName(QStringLiteral("cmd%1").arg(id));
        command.action->setData(id);
        // Disabled until SetHandler supplies a handler, as IsEnabled would say.
        command.action->setEnabled(false);
        connect(command.action, &QAction::triggered, this, [this, id] { Execute(id); });
    }
    return command.action;
}

void CommandRouter::SetHandler(int id, Handler handler, EnableRule rule) {
    // Called first, so that the entry and its action exist before the handler is stored.
    QAction* action = Action(id);
    Command& command = m_commands[id];
    command.handler = std::move(handler);
    command.rule = std::move(rule);
    action->setEnabled(IsEnabled(id));
}

bool CommandRouter::IsEnabled(int id) const {
    const auto it = m_commands.find(id);
    if (it == m_commands.end() || !it->second.handler) {
        return false;
    }
    // The rule is asked only when there is a handler; an empty rule counts as allowed.
    return !it->second.rule || it->second.rule();
}

bool CommandRouter::Execute(int id) {
    if (!IsEnabled(id)) {
        return false;
    }
    // A copy: the handler may replace itself.
    const Handler handler = m_commands[id].handler;
    handler();
    return true;
}

void CommandRouter::Update() {
    for (auto& [id, command] : m_commands) {
        // No null check is needed: entries are created only through Action, which sets the
        // pointer.
        command.action->setEnabled(IsEnabled(id));
    }
}

void CommandRouter::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, &CommandRouter::Update);
}

std::vector<int> CommandRouter::Ids() const {
    std::vector<int> ids;
    // The map is ordered, so the ids come out ascending.
    for (const auto& entry : m_commands) {
        ids.push_back(entry.first);
    }
    return ids;
}

}  // namespace platform
