#pragma once

#include <QWidget>

class CMpSheet;
class QLineEdit;

// One page of the setup sheet. Its controls exist from construction; they are filled the first
// time the page is shown (OnInitPage), checked when the page is left or OK is pressed
// (OnKillActive) and applied on OK (OnOK) only when the page was shown at least once.
class CMpPage : public QWidget {
    Q_OBJECT

public:
    CMpPage(int templateId, const QString& title);

    int TemplateId() const { return m_templateId; }
    QString Title() const { return m_title; }
    bool IsCreated() const { return m_created; }

    // Fills the page once, the first time it is shown.
    void Create(CMpSheet* sheet);
    // The check of the page's values; false keeps the page in front (the refusal shown).
    virtual bool OnKillActive() { return true; }
    // The page's values applied to the records.
    virtual void OnOK() {}

protected:
    virtual void OnInitPage() = 0;
    CMpSheet* Sheet() const { return m_sheet; }

    // The framework's number exchange of an edit: the text must be a number between the bounds
    // (messages 61713, 61715); on success it is rewritten with the format's decimals.
    static bool ExchangeNumber(QLineEdit* edit, double lower, double upper, int decimals,
                               double& value);
    // The number at the start of the text, 0 when there is none.
    static double LeadingNumber(const QString& text);

private:
    int m_templateId;
    QString m_title;
    bool m_created = false;
    CMpSheet* m_sheet = nullptr;
};
