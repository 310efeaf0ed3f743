#pragma once

#include <functional>

#include <QString>

// The single document as the application and the main frame see it: it is made anew at start-up
// and by the new-document command, it may be given a setting file's path, and it is closed when
// the main window closes. The program's document derives from it and connects the machine.
class CDocumentBase {
public:
    virtual ~CDocumentBase() = default;

    // Makes the document anew; false when it cannot be had (at start-up the program then ends).
    // The base only resets the title and the path.
    virtual bool OnNewDocument();
    // After every successful OnNewDocument: the views show the new document.
    virtual void OnInitialUpdate() {}
    // Ends the document; the base marks it closed and tells the frame, which then closes. A
    // document whose close completes later calls the base when it does.
    virtual void OnCloseDocument();
    // Writes what the document keeps between runs, as its close does; the base keeps nothing.
    virtual void SaveSettings() {}

    bool IsClosed() const { return m_closed; }

    // The opened setting file; its file name becomes the title.
    void SetPathName(const QString& path);
    const QString& GetPathName() const { return m_path; }
    void SetTitle(const QString& title);
    // The title; "Untitled" until one is set.
    QString GetTitle() const;

    // Called when the title changes and when the document has closed.
    void SetFrameNotices(std::function<void()> titleChanged, std::function<void()> closed);

private:
    QString m_path;
    QString m_title;
    bool m_closed = false;
    std::function<void()> m_titleChanged;
    std::function<void()> m_closedNotice;
};
