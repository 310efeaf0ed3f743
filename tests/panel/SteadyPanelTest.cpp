// A value that changes on the panel moves nothing: the boxes of the panel, and the state text in
// its box, keep their places whatever their readouts and labels show, in either language.

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "app/PanelIds.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"
#include "tests/panel/PanelTestSupport.h"

using namespace panel_ids;

namespace {

// One step of the test. apply alters the status, the application or the widgets directly, and the
// test calls ShowRecord after it, so an entry need not redraw the record itself. name is what a
// failing check prints.
struct Change {
    const char* name;
    std::function<void(CCorvaneApp&, CCorvaneView&, MachineStatus&)> apply;
};

// Each change leaves the ones before it in place, so the last shows every readout at its widest.
const Change kChanges[] = {
    {"WorkOffsetG54", [](CCorvaneApp&, CCorvaneView&, MachineStatus& s) { s.workOffsetCode = 54; }},
    {"WorkOffsetG59", [](CCorvaneApp&, CCorvaneView&, MachineStatus& s) { s.workOffsetCode = 59; }},
    {"Paused", [](CCorvaneApp&, CCorvaneView&, MachineStatus& s) { s.paused = 1; }},
    {"SpindleAtTwiceTheTop",
     [](CCorvaneApp&, CCorvaneView&, MachineStatus& s) { s.spindleSpeed = 100000; }},
    {"LowestFeed",
     [](CCorvaneApp&, CCorvaneView&, MachineStatus& s) { s.feedSpeedShown = -32768; }},
    {"Inches",
     [](CCorvaneApp& app, CCorvaneView& view, MachineStatus&) {
         // The unit flag belongs to the application, not to MachineStatus, so this step renews the
         // unit texts itself.
         app.bInch = 1;
         view.SetUnitTexts();
     }},
    {"LongestPositions",
     [](CCorvaneApp&, CCorvaneView&, MachineStatus& s) {
         s.x = s.y = s.z = -99999.9999;
         s.lengths = {-99999.9999, -99999.9999, -99999.9999};
     }},
    {"LongToolNamesAndHours",
     [](CCorvaneApp&, CCorvaneView& view, MachineStatus&) {
         for (int k = 0; k < 4; ++k) {
             // The labels are written directly, past the status. For k = 0 the text is "No.1", two
             // blanks and sixty W's. These labels are not in kChanging, so only their places are
             // checked, not whether the text fits.
             platform::FindControl<QLabel>(&view, kStockerNames[k])
                 ->setText(QStringLiteral("No.%1  ").arg(k + 1) + QString(60, QLatin1Char('W')));
             platform::FindControl<QLabel>(&view, kStockerTimes[k])
                 ->setText(QStringLiteral("12345.6h"));
         }
     }},
    {"Error",
     [](CCorvaneApp&, CCorvaneView&, MachineStatus& s) {
         s.stateFlags[kErrorFlag] = 1;
         s.errorTexts = {QStringLiteral("Spindle cover open"), QStringLiteral("S motor overload")};
     }},
};

// The readouts and labels whose texts change, each of which must hold its widest text.
const int kChanging[] = {kWorkOffsetLabel, kXValue,        kYValue,        kZValue,
                         kAValue,          kXDistance,     kYDistance,     kZDistance,
                         kADistance,       kXUnit,         kYUnit,         kZUnit,
                         kXDistanceUnit,   kYDistanceUnit, kZDistanceUnit, kSpindleValue,
                         kFeedValue,       kFeedUnit,      kPauseButton};

// Runs the panel under the locale named by the parameter and puts LANG back afterwards, so that
// later tests in the same process do not inherit it.
class SteadyPanel : public PanelTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        const char* lang = std::getenv("LANG");
        // Copied into a string because the pointer from getenv may no longer hold once setenv
        // changes the variable. m_hadLang tells an unset LANG from an empty one.
        m_lang = lang ? lang : "";
        m_hadLang = lang != nullptr;
        setenv("LANG", GetParam(), 1);
        // LC_ALL and LC_MESSAGES take precedence over LANG. If either stayed set, both parameters
        // could run in the same language.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        PanelTest::SetUp();
    }
    void TearDown() override {
        // The base class is torn down while the test's language is still in force; LANG changes
        // back only after that.
        PanelTest::TearDown();
        if (m_hadLang) {
            setenv("LANG", m_lang.c_str(), 1);
        } else {
            unsetenv("LANG");
        }
    }

    // Where each box of the panel and the state text lie in the window, laid out as they stand.
    std::vector<QRect> Places() const {
        // Qt posts layout requests instead of laying out at once. Delivering them here, for every
        // receiver, makes the rectangles below show the layout after the change; otherwise stale
        // places could compare equal.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* window = View().window();
        std::vector<QWidget*> watched;
        for (QGroupBox* box : View().findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            watched.push_back(box);
        }
        watched.push_back(platform::FindControl<QPlainTextEdit>(&View(), kStatusText));
        for (int k = 0; k < 4; ++k) {
            watched.push_back(platform::FindControl(&View(), kStockerNames[k]));
            watched.push_back(platform::FindControl(&View(), kStockerTimes[k]));
        }
        std::vector<QRect> places;
        for (QWidget* widget : watched) {
            // Positions are taken relative to the window, since a widget's own position is
            // relative to its parent and would hide a move of that parent. The size is kept as
            // well, so a box that grows in place also counts as a difference.
            places.emplace_back(widget->mapTo(window, QPoint(0, 0)), widget->size());
        }
        return places;
    }

private:
    std::string m_lang;
    bool m_hadLang = false;
};

// Takes the places once, before any change, and compares every later layout with that first one
// rather than with the previous one, so small shifts cannot add up unnoticed.
TEST_P(SteadyPanel, NoChangeOfAReadoutMovesTheBoxes) {
    ASSERT_TRUE(Start());
    Doc().Settings().dwCommandSet = 1;
    View().ReinitPanel();
    // A frame that holds the whole form, as a remembered window size gives it.
    QWidget* window = View().window();
    // With the size fixed, the window cannot grow to make room for a longer text; a control that
    // needs more space would have to push or squeeze its neighbours, which Places would show.
    window->setFixedSize(window->sizeHint());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    MachineStatus& status = Doc().Status();
    // Code 0 shows the kNoToolName text. Asserting it below makes sure that the first entry, G54,
    // really changes the label.
    status.workOffsetCode = 0;
    View().ShowRecord();
    ASSERT_EQ(platform::FindControl<QLabel>(&View(), kWorkOffsetLabel)->text(),
              platform::LoadString(kNoToolName));
    const std::vector<QRect> before = Places();
    // The state text and the four pairs of stocker labels give 1 + 4 * 2 = 9 places, so 16 needs
    // at least seven group boxes. This keeps the comparison from passing on a panel with hardly
    // any boxes.
    ASSERT_GE(before.size(), 16u);
    for (const Change& change : kChanges) {
        change.apply(App(), View(), status);
        View().ShowRecord();
        EXPECT_EQ(Places(), before) << change.name;
        for (int id : kChanging) {
            QWidget* control = platform::FindControl(&View(), id);
            // The size hint follows the present text, while the minimum width is the room set
            // aside beforehand. A hint within the minimum means that the text gives the layout no
            // reason to widen the control. A control with no minimum set has 0 here and fails as
            // soon as its hint is wider.
            EXPECT_LE(control->sizeHint().width(), control->minimumWidth())
                << change.name << " " << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SteadyPanel, testing::Values("C", "ja_JP.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "ja_JP.UTF-8" cannot serve as one itself.
                             return std::string(info.param[0] == 'j' ? "Japanese" : "English");
                         });

}  // namespace
