/*
 * Converts between control ids and object names, and collects the ids found below a window by
 * reading the names back.
 */
#include "platform/ControlMap.h"

#include <charconv>

namespace platform {

QString ControlName(int id) {
    return QStringLiteral("c%1").arg(id);
}

int ControlId(const QObject* control) {
    const QByteArray name = control->objectName().toLatin1();
    // At least one character must follow the "c".
    if (name.size() < 2 || name[0] != 'c') {
        return -1;
    }
    int id = -1;
    const char* last = name.constData() + name.size();
    const auto [end, error] = std::from_chars(name.constData() + 1, last, id);
    // The number must reach the end of the name: "c12" gives 12, "c12x" gives -1.
    return error == std::errc() && end == last ? id : -1;
}

std::vector<int> RegisteredIds(const QObject* window) {
    std::vector<int> ids;
    for (const QObject* child : window->findChildren<QObject*>()) {
        const int id = ControlId(child);
        if (id != -1) {
            ids.push_back(id);
        }
    }
    return ids;
}

}  // namespace platform
