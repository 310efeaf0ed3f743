/*
 * Carries what the machine dialogs share: the records, the remembered centre, the error tick and
 * the exchange of lengths. A length passes through DdxLength and then DdvLength: the first
 * converts between text and millimetres, the second checks the range and puts the focus on the
 * control the first one noted. Each check must therefore directly follow the exchange of its own
 * control. The inch flag decides unit and decimals in both.
 */
#include "dialogs/CMachineDialog.h"

#include <charconv>
#include <cmath>
#include <string>

#include <QLineEdit>

#include "app/CCorvaneApp.h"
#include "dialogs/SwallowEnterEscape.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

constexpr double kMmToInch = 0.03937007874015748;
constexpr double kInchToMm = 25.4;
constexpr int kReadLength = 7;
constexpr double kTolerance = 0.00001;
constexpr unsigned kEnterNumberId = 61713;
constexpr unsigned kRangeId = 6010;

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool IsDigit(const std::string& s, std::size_t i) {
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

// Length of the decimal number at the start of s (sign, digits, point, exponent), 0 for none.
std::size_t DecimalLength(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (IsDigit(s, i)) {
        ++i, ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (IsDigit(s, i)) {
            ++i, ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        if (IsDigit(s, j)) {
            while (IsDigit(s, j)) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

void ShowMessage(const QString& text) {
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        app->MessageBoxText(text);
    }
}

}  // namespace

CMachineDialog::CMachineDialog(int templateId, QWidget* parent)
    : platform::ExchangeDialog(parent),
      m_templateId(templateId),
      m_keyFilter(new SwallowEnterEscape(this)) {
    // The unit is read once, at construction; without an application object it stays at
    // millimetres.
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        m_inch = app->bInch;
    }
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
}

CMachineDialog::CMachineDialog(int templateId, const MachineRecords& records, QWidget* parent)
    : CMachineDialog(templateId, parent) {
    m_profile = records.profile;
    m_settings = records.settings;
    m_status = records.status;
    m_machine = records.machine;
}

CMachineDialog::~CMachineDialog() = default;

void CMachineDialog::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    MoveToRememberedCentre();
    m_timer.start(kTimerMs);
}

void CMachineDialog::accept() {
    // Recorded before the base can close the window, so an OK that is then refused has stored the
    // centre as well.
    RememberCentre();
    platform::ExchangeDialog::accept();
}

void CMachineDialog::reject() {
    RememberCentre();
    EndDialog(platform::kIdCancel);
}

void CMachineDialog::OnTimer(int timerId) {
    if (!m_status || m_status->stateFlags[kErrorFlag] == 0) {
        return;
    }
    if (timerId == kTimerId) {
        // Stopped so that later ticks do not end the dialog again.
        m_timer.stop();
    }
    // The framework's cancel: no centre recorded, no derived cancel work.
    EndDialog(platform::kIdCancel);
}

// The move itself waits until the dialog has been filled and its layout settled, so that it is
// centred at its final size, and is made once.
void CMachineDialog::MoveToRememberedCentre() {
    PlaceAtCentre(QPoint(m_centreX, m_centreY));
}

void CMachineDialog::RememberCentre() {
    const QPoint centre = CentreOfFrame();
    m_centreX = centre.x();
    m_centreY = centre.y();
}

bool CMachineDialog::DdxLength(bool save, int controlId, double& millimetres) {
    auto* edit = platform::FindControl<QLineEdit>(this, controlId);
    if (!edit) {
        return false;
    }
    m_lastLengthControl = controlId;
    if (!save) {
        const QString text = m_inch ? QString::number(millimetres * kMmToInch, 'f', 4)
                                    : QString::number(millimetres, 'f', 3);
        edit->setText(text);
        m_shownLengths[controlId] = {text, millimetres};
        return true;
    }
    if (edit->isReadOnly()) {
        return true;
    }
    const auto shown = m_shownLengths.find(controlId);
    // Converting unedited text back would shift the value: 10 mm is shown as 0.3937 inch, which
    // reads back as 9.99998 mm. The stored value also replaces whatever the caller holds, so a
    // length changed by other means must be loaded again before it is saved.
    if (shown != m_shownLengths.end() && shown->second.first == edit->text()) {
        millimetres = shown->second.second;
        return true;
    }
    double value = 0.0;
    // Text past the seventh character is ignored: "1234.5678" is read as 1234.56. On a refusal the
    // caller's millimetres stay as they were.
    if (!ParseDecimal(edit->text().left(kReadLength), value)) {
        ShowMessage(platform::LoadString(kEnterNumberId));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    millimetres = m_inch ? value * kInchToMm : value;
    return true;
}

bool CMachineDialog::DdvLength(bool save, double millimetres, double lower, double upper) {
    if (!save) {
        return true;
    }
    const int decimals = m_inch ? 4 : 3;
    const double scale = m_inch ? kMmToInch : 1.0;
    // Value and bounds are rounded alike, so the check agrees with what the user sees. With an
    // upper bound of 100 mm, 100.0004 becomes 100.000 and passes, while 100.001 is refused.
    const double value = RoundToDecimals(millimetres * scale, decimals);
    const double low = RoundToDecimals(lower * scale, decimals);
    const double high = RoundToDecimals(upper * scale, decimals);
    if ((low - value) - kTolerance <= kTolerance && (value - high) - kTolerance <= kTolerance) {
        return true;
    }
    ShowMessage(platform::LoadString(kRangeId).arg(QString::number(low, 'f', decimals),
                                                   QString::number(high, 'f', decimals)));
    if (auto* edit = platform::FindControl<QLineEdit>(this, m_lastLengthControl)) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

bool CMachineDialog::ParseDecimal(const QString& text, double& value) {
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    const std::string rest = text.mid(start).toStdString();
    const std::size_t length = DecimalLength(rest);
    std::size_t end = length;
    while (end < rest.size() && (rest[end] == ' ' || rest[end] == '\t')) {
        ++end;
    }
    value = 0.0;
    // Anything but blanks after the number refuses the whole text. The result is already 0 by
    // then, so callers must not use it when false comes back.
    if (length == 0 || end != rest.size()) {
        return false;
    }
    // from_chars takes no leading '+'.
    const std::size_t from = rest[0] == '+' ? 1 : 0;
    const auto parsed = std::from_chars(rest.data() + from, rest.data() + length, value);
    // A number too large for a double, such as "1e999", is reported by from_chars as out of range
    // and refused here.
    if (parsed.ec != std::errc() || !std::isfinite(value)) {
        value = 0.0;
        return false;
    }
    // "0.00" is accepted, but "-0" and ".0" are refused because their first character is not '0'.
    return value != 0.0 || rest[0] == '0';
}

double CMachineDialog::RoundToDecimals(double value, int decimals) {
    // QString::number writes a point whatever the system's locale, which from_chars needs to read
    // the text back. For example, 12.3456 at 3 decimals becomes 12.346.
    const std::string text = QString::number(value, 'f', decimals).toStdString();
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}
