/*
 * Holds the document's path, title and closed mark, and reports changes through two optional
 * callbacks. A new document and a new path both pass through SetTitle, which notifies the frame.
 */
#include "app/CDocumentBase.h"

#include <QFileInfo>

#include "app/StringIds.h"
#include "platform/StringTable.h"

bool CDocumentBase::OnNewDocument() {
    m_path.clear();
    m_closed = false;
    SetTitle(QString());
    return true;
}

void CDocumentBase::OnCloseDocument() {
    // Marked before the notice, because the frame's closeEvent checks IsClosed and would otherwise
    // close the document again.
    m_closed = true;
    if (m_closedNotice) {
        m_closedNotice();
    }
}

void CDocumentBase::SetPathName(const QString& path) {
    m_path = path;
    SetTitle(QFileInfo(path).fileName());
}

void CDocumentBase::SetTitle(const QString& title) {
    m_title = title;
    if (m_titleChanged) {
        m_titleChanged();
    }
}

QString CDocumentBase::GetTitle() const {
    return m_title.isEmpty() ? platform::LoadString(ids::kUntitled) : m_title;
}

void CDocumentBase::SetFrameNotices(std::function<void()> titleChanged,
                                    std::function<void()> closed) {
    m_titleChanged = std::move(titleChanged);
    m_closedNotice = std::move(closed);
}
