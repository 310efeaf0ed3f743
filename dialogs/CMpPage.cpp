/*
 * Gives the setup pages their shared parts: one-time filling and the handling of numbers in edits.
 * ExchangeNumber parses, range-checks and reformats an edit, reporting a refusal through Refuse;
 * LeadingNumber reads a number from text without any message.
 */
#include "dialogs/CMpPage.h"

#include <charconv>
#include <string>

#include <QLineEdit>

#include "app/CCorvaneApp.h"
#include "dialogs/CMachineDialog.h"
#include "dialogs/SetupTexts.h"
#include "platform/StringTable.h"

namespace {

// The bounds as the framework prints them: the shortest form of 15 significant digits.
QString BoundText(double bound) {
    // 1.968503937007874 is printed as 1.96850393700787, and 99.96 stays 99.96.
    return QString::number(bound, 'g', 15);
}

void Refuse(QLineEdit* edit, const QString& text) {
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        app->MessageBoxText(text);
    }
    edit->setFocus();
    edit->selectAll();
}

}  // namespace

CMpPage::CMpPage(int templateId, const QString& title) : m_templateId(templateId), m_title(title) {}

void CMpPage::Create(CMpSheet* sheet) {
    if (m_created) {
        return;
    }
    m_created = true;
    // Set before OnInitPage, so that Sheet() already works there.
    m_sheet = sheet;
    OnInitPage();
}

bool CMpPage::ExchangeNumber(QLineEdit* edit, double lower, double upper, int decimals,
                             double& value) {
    if (!CMachineDialog::ParseDecimal(edit->text(), value)) {
        Refuse(edit, platform::LoadString(setup_ids::kEnterNumber));
        return false;
    }
    // Both bounds are accepted. By now value holds the parsed number, so a refused one stays in
    // the caller's variable.
    if (value < lower || value > upper) {
        Refuse(edit, platform::LoadString(setup_ids::kNumberBetween)
                         .arg(BoundText(lower), BoundText(upper)));
        return false;
    }
    edit->setText(QString::number(value, 'f', decimals));
    return true;
}

double CMpPage::LeadingNumber(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    // from_chars takes no leading plus sign, so it is skipped. Text after the number is ignored:
    // "+12.5 mm" gives 12.5.
    const std::size_t from = !s.empty() && s[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto parsed = std::from_chars(s.data() + from, s.data() + s.size(), value);
    // A number too large for a double also gives 0.
    return parsed.ec == std::errc() ? value : 0.0;
}
