/*
 * Runs CheckLayout over each gallery window in English and Japanese, and tests the checker itself
 * on small hand-made windows. The parameterised test sets the language, builds and shows the
 * window, then expects an empty fault list for the ids that window requires. The three LayoutCheck
 * tests use fixed geometry to provoke faults, or a real layout to provoke none, and look for parts
 * of the fault lines, so a change to the checker's wording has to be made here too.
 */
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ControlMap.h"
#include "tests/gallery/Gallery.h"
#include "tests/gallery/LayoutCheck.h"

namespace {

// An empty list gives an empty string, which lets a test compare the result with "" and print the
// faults when it fails.
std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& fault : faults) {
        all += fault + "\n";
    }
    return all;
}

// Every window of the gallery in both languages.
class GalleryLayout : public testing::TestWithParam<std::tuple<size_t, Language>> {};

TEST_P(GalleryLayout, TextsFitNothingOverlapsEveryControlExists) {
    const auto [index, language] = GetParam();
    // Must come before the window is built, because gallery builders load their texts while they
    // run.
    SetLanguage(language);
    const GalleryWindow& window = GalleryWindows().at(index);
    const std::unique_ptr<QWidget> widget = ShowGalleryWindow(window);
    const std::vector<std::string> faults = CheckLayout(*widget, window.requiredIds);
    EXPECT_TRUE(faults.empty()) << window.name << "\n" << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Windows, GalleryLayout,
                         testing::Combine(testing::Range<size_t>(0, GalleryWindows().size()),
                                          testing::Values(Language::English, Language::Japanese)),
                         [](const testing::TestParamInfo<GalleryLayout::ParamType>& info) {
                             // Googletest needs unique names of letters, digits and underscores
                             // here, so a gallery window's name must keep to those.
                             return GalleryWindows().at(std::get<0>(info.param)).name + "_" +
                                    LanguageSuffix(std::get<1>(info.param));
                         });

// The check itself finds each kind of fault.
TEST(LayoutCheck, FindsCutTextOverlapAndMissingControls) {
    QWidget window;
    auto* label =
        platform::RegisterControl(new QLabel(QStringLiteral("A long label text"), &window), 10);
    label->setGeometry(0, 0, 30, 20);
    auto* button = new QPushButton(QStringLiteral("Button"), &window);
    // The label covers x 0 to 29 and the button starts at x 20, so they share ten columns.
    button->setGeometry(20, 0, 200, 40);
    window.resize(300, 100);
    window.show();
    // Id 10 is registered on the label and 11 on nothing, so just 11 may be reported missing.
    const std::string faults = Joined(CheckLayout(window, {10, 11}));
    EXPECT_NE(faults.find("text cut: QLabel c10"), std::string::npos) << faults;
    EXPECT_NE(faults.find("overlap: QLabel c10 and QPushButton"), std::string::npos) << faults;
    EXPECT_NE(faults.find("missing control 11"), std::string::npos) << faults;
    EXPECT_EQ(faults.find("missing control 10"), std::string::npos) << faults;
}

TEST(LayoutCheck, AcceptsAWindowLaidOutByItsLayout) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* group = new QGroupBox(QStringLiteral("Distance to Destination"));
    auto* inner = new QHBoxLayout(group);
    inner->addWidget(platform::RegisterControl(new QLabel(QStringLiteral("Cutting Speed :")), 1));
    inner->addWidget(new QPushButton(QStringLiteral("Stop Cutting...")));
    layout->addWidget(group);
    window.show();
    EXPECT_EQ(Joined(CheckLayout(window, {1})), "");
}

TEST(LayoutCheck, FindsAGroupTitleWiderThanItsBox) {
    QWidget window;
    auto* group = new QGroupBox(QStringLiteral("A group title far wider than the box"), &window);
    group->setGeometry(0, 0, 60, 60);
    window.resize(100, 100);
    window.show();
    EXPECT_NE(Joined(CheckLayout(window, {})).find("title cut"), std::string::npos);
}

}  // namespace
