/*
 * Shows file dialogs through a replaceable service, by default one built on QFileDialog. The three
 * requests differ only in the accept and file modes they hand to Run, which sets up the dialog,
 * runs it and returns the chosen paths, an empty list meaning it was cancelled. QtFileFilter
 * rewrites the filter text into Qt's form on the way.
 */
#include "platform/FileDialogService.h"

#include <QFileDialog>

#include "platform/WindowModality.h"

namespace platform {
namespace {

class WidgetFileDialogs final : public FileDialogService {
public:
    std::optional<QString> OpenFile(QWidget* owner, const FileDialogRequest& request) override {
        const QStringList files =
            Run(owner, request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
        if (files.isEmpty()) {
            return std::nullopt;
        }
        return files.front();
    }

    QStringList OpenFiles(QWidget* owner, const FileDialogRequest& request) override {
        return Run(owner, request, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
    }

    std::optional<QString> SaveFile(QWidget* owner, const FileDialogRequest& request) override {
        // AnyFile lets the user type a name that does not exist yet.
        const QStringList files =
            Run(owner, request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
        if (files.isEmpty()) {
            return std::nullopt;
        }
        return files.front();
    }

private:
    static QStringList Run(QWidget* owner, const FileDialogRequest& request,
                           QFileDialog::AcceptMode accept, QFileDialog::FileMode mode) {
        QFileDialog dialog(owner, request.title, request.folder, QtFileFilter(request.filter));
        dialog.setAcceptMode(accept);
        dialog.setFileMode(mode);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty()) {
            dialog.selectFile(request.fileName);
        }
        // Has to be in place before exec and lasts until Run returns.
        const ModalToMainWindow modality(dialog);
        if (dialog.exec() != QDialog::Accepted) {
            return {};
        }
        return dialog.selectedFiles();
    }
};

WidgetFileDialogs g_widgetDialogs;
// Not owned: an installed service must stay alive until it is replaced.
FileDialogService* g_service = &g_widgetDialogs;

}  // namespace

FileDialogService& FileDialogs() {
    return *g_service;
}

FileDialogService* SetFileDialogs(FileDialogService* service) {
    FileDialogService* previous = g_service;
    g_service = service ? service : &g_widgetDialogs;
    return previous;
}

QString QtFileFilter(const QString& filter) {
    // Labels and patterns alternate between the bars: "Text (*.txt)|*.txt;*.csv|All|*.*||" becomes
    // "Text (*.txt *.csv);;All (*)". Skipping empty parts drops the closing bars.
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList entries;
    // Advances by pairs; a last label without patterns is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            // Taken literally, "*.*" would miss names without a dot.
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        QString name = parts[i];
        // Cuts a pattern list already in the label, as Qt's form gets its own below. A label that
        // begins with its only bracket is kept whole, so the name does not become empty.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open > 0) {
            name = name.left(open).trimmed();
        }
        entries << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace platform
