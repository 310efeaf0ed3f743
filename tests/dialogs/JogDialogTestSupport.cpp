/*
 * Puts the emulated machine into a known position and work area, plays the operator on a jog
 * dialog's controls, and reads back what the dialog showed and which requests it sent. Input
 * helpers look a control up by its id and drive it through Qt, so the dialog's own handlers run.
 * Results come from the scripted message boxes and from the emulator's request records, which
 * SetUp clears once the starting position has been polled.
 */
#include "tests/dialogs/JogDialogTestSupport.h"

#include <cmath>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/ControlMap.h"
#include "platform/StringTable.h"

namespace {

constexpr double kCountsPerMm = 1000.0;
constexpr int kJog = 15;
constexpr int kStop = 16;

// Rounds to the nearest count, because a fraction times 1000 can land just below a whole number
// and a plain cast would then lose a count. -20.0 gives -20000.
std::int32_t Counts(double mm) {
    return static_cast<std::int32_t>(std::lround(mm * kCountsPerMm));
}

// The message ids the jog dialogs show.
constexpr unsigned kMessageIds[] = {6010, 6012, 6116, 6120, 6125, 6310, 61713, 61715};

}  // namespace

void JogDialogTest::SetUp() {
    EmulatorMachineTest::SetUp();
    m_profile.area = AxisRange({0.0, 0.0, -120.0}, {300.0, 200.0, 0.0});
    m_settings.bYAxisMoveDirSameAsTool = 0;
    PlaceAt(50.0, 80.0, -20.0, 0.0);
    // Polled after the placing, so that the status record holds the starting position; the records
    // are cleared afterwards, so that this poll is not counted as a request of the dialog.
    ASSERT_EQ(Poll(), 0);
    kt316emu_clear_records();
}

void JogDialogTest::PlaceAt(double x, double y, double z, double a) {
    const std::int32_t counts[4] = {Counts(x), Counts(y), Counts(z), Counts(a)};
    kt316emu_set_position(Printer(), counts);
}

std::vector<double> JogDialogTest::Position() const {
    std::int32_t counts[4] = {};
    kt316emu_get_position(Printer(), counts);
    return {counts[0] / kCountsPerMm, counts[1] / kCountsPerMm, counts[2] / kCountsPerMm,
            counts[3] / kCountsPerMm};
}

void JogDialogTest::SetPort(unsigned index, std::uint16_t word) {
    kt316emu_set_port_word(Printer(), index, word);
}

void JogDialogTest::Click(QWidget* dialog, int id) {
    auto* button = platform::FindControl<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    // A click on a disabled button would do nothing and go unnoticed. A failed assertion leaves
    // only this helper; the calling test goes on.
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void JogDialogTest::Choose(QWidget* dialog, int id, int row) {
    auto* list = platform::FindControl<QComboBox>(dialog, id);
    ASSERT_NE(list, nullptr) << id;
    ASSERT_LT(row, list->count()) << id;
    list->setCurrentIndex(row);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so it is sent by
    // hand.
    emit list->activated(row);
}

void JogDialogTest::Type(QWidget* dialog, int id, const QString& text) {
    auto* edit = platform::FindControl<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    // The old text is selected and deleted first, or the typed keys would be added to it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

bool JogDialogTest::Enabled(QWidget* dialog, int id) {
    const QWidget* control = platform::FindControl<QWidget>(dialog, id);
    return control && control->isEnabled();
}

QString JogDialogTest::Text(QWidget* dialog, int id) {
    if (auto* edit = platform::FindControl<QLineEdit>(dialog, id)) {
        return edit->text();
    }
    if (auto* button = platform::FindControl<QAbstractButton>(dialog, id)) {
        return button->text();
    }
    // The last kind tried, so the id must belong to a line edit, a button or a label.
    return platform::FindControl<QLabel>(dialog, id)->text();
}

std::vector<unsigned> JogDialogTest::ShownIds() const {
    std::vector<unsigned> ids;
    for (const ScriptedMessageBoxes::Box& box : m_boxes.shown) {
        unsigned found = 0;
        for (unsigned id : kMessageIds) {
            const QString pattern = platform::LoadString(id);
            // A text with a placeholder is compared up to its first percent sign: a pattern "Tool
            // %1 missing" would match any box starting with "Tool ".
            if (box.text == pattern || (pattern.contains(QLatin1String("%1")) &&
                                        box.text.startsWith(pattern.left(pattern.indexOf('%'))))) {
                found = id;
            }
        }
        // Adds an entry for unmatched boxes too, so positions agree with the order of the boxes.
        ids.push_back(found);
    }
    return ids;
}

std::vector<std::int32_t> JogDialogTest::Words(int code) const {
    const Bytes payload = LastPayload(code);
    std::vector<std::int32_t> words;
    // Stops before an incomplete word: 10 bytes give two words. The low byte comes first, so E8 03
    // 00 00 is 1000, and FF FF FF FF is -1.
    for (std::size_t i = 0; i + 4 <= payload.size(); i += 4) {
        words.push_back(
            static_cast<std::int32_t>(payload[i] | payload[i + 1] << 8 | payload[i + 2] << 16 |
                                      static_cast<std::uint32_t>(payload[i + 3]) << 24));
    }
    return words;
}

int JogDialogTest::StopsAfterLastJog() const {
    const std::vector<int> codes = RequestCodes();
    // Each jog starts the count again, and stops before the first jog are ignored: 15, 16, 15, 16,
    // 16 gives 2.
    int stops = -1;
    for (int code : codes) {
        if (code == kJog) {
            stops = 0;
        } else if (code == kStop && stops >= 0) {
            ++stops;
        }
    }
    return stops;
}

bool JogDialogTest::StoppedAfterLastJog() const {
    // Also false when there was no jog at all, as -1 is not above 0.
    return StopsAfterLastJog() > 0;
}

bool JogDialogTest::UseLockFree() const {
    // The lock counts as free when another holder can get it; the temporary lives only for this
    // statement.
    return ForeignExchangeLock(m_printer, "_USE").Held();
}
