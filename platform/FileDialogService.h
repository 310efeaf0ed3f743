#ifndef PLATFORM_FILEDIALOGSERVICE_H
#define PLATFORM_FILEDIALOGSERVICE_H

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// What a file dialog is asked to show. The filter keeps the string-table form
// "Setting File (*.cvn)|*.cvn|All Files (*.*)|*.*||".
struct FileDialogRequest {
    QString title;
    QString folder;    // starting folder; empty: the dialog's own choice
    QString fileName;  // proposed name
    QString filter;
    QString defaultSuffix;  // without the dot; added to a typed name that has none
};

// The open and save dialogs. Each returns nothing (an empty list) when the operator cancels.
// Tests install a scripted service; the program uses QFileDialog.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // An existing file.
    virtual std::optional<QString> OpenFile(QWidget* owner, const FileDialogRequest& request) = 0;
    // One or more existing files.
    virtual QStringList OpenFiles(QWidget* owner, const FileDialogRequest& request) = 0;
    // A file to write; the dialog asks before an existing file is replaced.
    virtual std::optional<QString> SaveFile(QWidget* owner, const FileDialogRequest& request) = 0;
};

FileDialogService& FileDialogs();
// Installs a service (null: QFileDialog again) and returns the one it replaces.
FileDialogService* SetFileDialogs(FileDialogService* service);

// The filter in QFileDialog's form: "Setting File (*.cvn);;All Files (*)". The pattern "*.*"
// means every file, as it does on Windows.
QString QtFileFilter(const QString& filter);

}  // namespace platform

#endif
