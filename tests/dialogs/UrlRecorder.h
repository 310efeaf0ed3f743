#ifndef TESTS_DIALOGS_URLRECORDER_H
#define TESTS_DIALOGS_URLRECORDER_H

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's file manager: records every URL it is asked to open.
class UrlRecorder final : public QObject {
    Q_OBJECT

public slots:
    void Open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

#endif
