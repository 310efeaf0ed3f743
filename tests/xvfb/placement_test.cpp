#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "app/CMainFrame.h"
#include "dialogs/CMachineDialog.h"
#include "dialogs/CSimPanelDlg.h"
#include "platform/ExchangeDialog.h"
#include "tests/gallery/Gallery.h"

// Every dialog of the gallery in a real window on a virtual X display, with or without a window
// manager: a dialog with a remembered centre reopens where it was closed, from a centre at any
// edge or corner it opens inside the available area, and every window fits the screen.
namespace {

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Shows the window and waits until the window manager (when there is one) has mapped it.
void ShowMapped(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

// The main window the dialogs belong to, framed by the window manager before any dialog opens.
QWidget& Owner() {
    static QWidget* owner = [] {
        auto* window = new QWidget;
        window->setGeometry(100, 100, 400, 300);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }();
    return *owner;
}

// The window, built as the gallery builds it and owned by the main window, as the program's are.
// One the gallery has shown already (the program changes it once it is shown) opens as the
// program opens it, before it has a main window.
std::unique_ptr<QWidget> Build(const GalleryWindow& window) {
    std::unique_ptr<QWidget> widget = window.build();
    if (!widget->parentWidget() && !widget->isVisible()) {
        widget->setParent(&Owner(), widget->windowFlags() | Qt::Window);
    }
    return widget;
}

std::unique_ptr<CMachineDialog> BuildDialog(const GalleryWindow& window) {
    std::unique_ptr<QWidget> widget = Build(window);
    if (!dynamic_cast<CMachineDialog*>(widget.get())) {
        return nullptr;
    }
    return std::unique_ptr<CMachineDialog>(static_cast<CMachineDialog*>(widget.release()));
}

// Waits until the X server, and the window manager when there is one, have handled every request
// made so far: a window mapped now is mapped after them, and the events they caused have come.
void Settle() {
    QWidget probe;
    probe.setGeometry(Area().left(), Area().top(), 1, 1);
    ShowMapped(probe);
}

const GalleryWindow& Named(const std::string& name) {
    const std::vector<GalleryWindow>& windows = GalleryWindows();
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const GalleryWindow& w) { return w.name == name; });
    if (found == windows.end()) {
        ADD_FAILURE() << "no gallery window " << name;
        std::abort();
    }
    return *found;
}

// Where a frame of that size centred on the point lies, held inside the available area.
QPoint CentredInside(QPoint centre, QSize frame) {
    const QRect a = Area();
    const auto along = [](int c, int length, int start, int room) {
        return length >= room ? start : std::clamp(c - length / 2, start, start + room - length);
    };
    return {along(centre.x(), frame.width(), a.left(), a.width()),
            along(centre.y(), frame.height(), a.top(), a.height())};
}

QPoint CentreOf(const QRect& r) {
    return {r.left() + r.width() / 2, r.top() + r.height() / 2};
}

bool Near(QPoint a, QPoint b) {
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

std::string Text(QPoint p) {
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

// The top-level X window holding the window (its frame, when the window manager made one).
xcb_window_t TopLevelOf(xcb_connection_t* c, xcb_window_t window) {
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree) {
            return window;
        }
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE) {
            return window;
        }
        window = parent;
    }
}

// The frame the window manager drew around the window (the window itself when there is none), as
// the X server has it: Qt's frameGeometry() would mix a frame read while the window changed size.
QRect DrawnFrame(const QWidget& window) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const QWindow* handle = window.windowHandle();
    const xcb_window_t top =
        TopLevelOf(c, handle ? static_cast<xcb_window_t>(handle->winId()) : xcb_window_t{0});
    QRect frame;
    if (xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr)) {
        frame = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        free(g);
    }
    xcb_disconnect(c);
    return frame;
}

// The drawn frame once the X server and the window manager have handled every request so far.
QRect SettledFrame(const QWidget& window) {
    Settle();
    return DrawnFrame(window);
}

// True when the first window is stacked above the second on the screen.
bool StackedAbove(const QWidget& upper, const QWidget& lower) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t top = TopLevelOf(c, static_cast<xcb_window_t>(upper.winId()));
    const xcb_window_t bottom = TopLevelOf(c, static_cast<xcb_window_t>(lower.winId()));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    int topIndex = -1;
    int bottomIndex = -1;
    if (tree) {
        // Bottom to top.
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            topIndex = children[i] == top ? i : topIndex;
            bottomIndex = children[i] == bottom ? i : bottomIndex;
        }
        free(tree);
    }
    xcb_disconnect(c);
    return topIndex >= 0 && bottomIndex >= 0 && topIndex > bottomIndex;
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

class Placement : public testing::TestWithParam<size_t> {
protected:
    void SetUp() override { SetLanguage(Language::English); }
    const GalleryWindow& Window() const { return GalleryWindows().at(GetParam()); }
};

TEST_P(Placement, ADialogWithARememberedCentreReopensWhereItWasClosed) {
    if (!BuildDialog(Window())) {
        GTEST_SKIP() << "no remembered centre";
    }
    QPoint centre = Area().center() + QPoint(37, -21);
    QRect first;
    for (int opening = 0; opening < 6; ++opening) {
        const std::unique_ptr<CMachineDialog> dialog = BuildDialog(Window());
        dialog->m_centreX = centre.x();
        dialog->m_centreY = centre.y();
        ShowMapped(*dialog);
        const QRect client = dialog->geometry();
        if (opening == 0) {
            first = client;
        }
        EXPECT_EQ(client, first) << Window().name << " opening " << opening << ": " << Text(client)
                                 << " first " << Text(first);
        dialog->reject();
        // A dialog as large as the screen's width or height opens moved into it, once.
        const bool heldInside =
            client.width() + 40 >= Area().width() || client.height() + 60 >= Area().height();
        if (opening > 0 || !heldInside) {
            EXPECT_EQ(QPoint(dialog->m_centreX, dialog->m_centreY), centre)
                << Window().name << " opening " << opening;
        }
        centre = QPoint(dialog->m_centreX, dialog->m_centreY);
    }
}

TEST_P(Placement, ADialogFromACentreAtAnEdgeOrCornerOpensInsideTheAvailableArea) {
    if (!BuildDialog(Window())) {
        GTEST_SKIP() << "no remembered centre";
    }
    const QRect a = Area();
    const QPoint centres[] = {a.topLeft(),     QPoint(a.center().x(), a.top()),
                              a.topRight(),    QPoint(a.right(), a.center().y()),
                              a.bottomRight(), QPoint(a.center().x(), a.bottom()),
                              a.bottomLeft(),  QPoint(a.left(), a.center().y())};
    for (const QPoint& centre : centres) {
        const std::unique_ptr<CMachineDialog> dialog = BuildDialog(Window());
        dialog->m_centreX = centre.x() - 10 + 20 * (centre.x() > a.center().x());
        dialog->m_centreY = centre.y() - 10 + 20 * (centre.y() > a.center().y());
        ShowMapped(*dialog);
        const QRect frame = SettledFrame(*dialog);
        EXPECT_TRUE(a.contains(frame))
            << Window().name << " from " << dialog->m_centreX << "," << dialog->m_centreY << ": "
            << Text(frame) << " in " << Text(a);
    }
}

// Every dialog opens inside the available area; the main window and its panel, which the window
// manager places, fit it on screens of 1280 pixels and more.
TEST_P(Placement, EveryWindowFitsTheAvailableArea) {
    const std::unique_ptr<QWidget> widget = Build(Window());
    const bool dialog = qobject_cast<QDialog*>(widget.get()) != nullptr;
    if (!dialog && Area().width() < 1280) {
        GTEST_SKIP() << "the panel is made for 1280 pixels and more";
    }
    ShowMapped(*widget);
    const QRect frame = SettledFrame(*widget);
    if (dialog) {
        EXPECT_TRUE(Area().contains(frame))
            << Window().name << ": " << Text(frame) << " in " << Text(Area());
    } else {
        EXPECT_TRUE(frame.width() <= Area().width() && frame.height() <= Area().height())
            << Window().name << ": " << Text(frame) << " in " << Text(Area());
    }
}

// A dialog that remembers no centre (Machine Setup, the measurement, service and About boxes,
// Stop Cutting...) opens centred on the main window it belongs to, inside the screen.
TEST_P(Placement, ADialogWithoutARememberedCentreOpensCentredOnTheMainWindow) {
    const std::unique_ptr<QWidget> widget = Window().build();
    if (!dynamic_cast<platform::ExchangeDialog*>(widget.get()) ||
        dynamic_cast<CMachineDialog*>(widget.get())) {
        GTEST_SKIP() << "not a dialog placed without a remembered centre";
    }
    if (widget->isVisible()) {
        GTEST_SKIP() << "shown by the gallery before it has a main window";
    }
    widget->setParent(&Owner(), widget->windowFlags() | Qt::Window);
    ShowMapped(*widget);
    const QRect frame = SettledFrame(*widget);
    const QRect owner = DrawnFrame(Owner());
    const QPoint expected = CentredInside(CentreOf(owner), frame.size());
    EXPECT_TRUE(Near(frame.topLeft(), expected))
        << Window().name << ": " << Text(frame) << ", centred on the main window " << Text(owner)
        << " at " << Text(expected);
    EXPECT_TRUE(Area().contains(frame)) << Window().name << ": " << Text(frame);
}

INSTANTIATE_TEST_SUITE_P(Gallery, Placement, testing::Range<size_t>(0, GalleryWindows().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return GalleryWindows().at(info.param).name;
                         });

// A dialog whose text is filled in just after it is shown, as a timer or a dropped file fills one:
// it grows to nearly the width of the screen while the window manager frames it.
class GrowingDialog final : public platform::ExchangeDialog {
public:
    explicit GrowingDialog(QWidget* owner) : ExchangeDialog(owner) {
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(m_text);
    }
    void Grow() { m_text->setFixedWidth(Area().width() - 80); }
    // Where the dialog believes its frame is: its client area in the frame it was placed with.
    QRect PlacedFrame() const { return geometry().marginsAdded(PlacementFrame()); }

private:
    QLabel* m_text = new QLabel(QStringLiteral("Writing"));
};

// The dialog is placed, and kept inside the area, with the frame the window manager really drew,
// however late the window manager's answers come.
TEST(GrowingWindow, ADialogThatGrowsJustAfterItIsShownIsPlacedWithTheFrameItHas) {
    GrowingDialog dialog(&Owner());
    dialog.show();
    dialog.Grow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect frame = SettledFrame(dialog);
    ASSERT_GE(frame.width(), Area().width() - 80) << "the dialog did not grow: " << Text(frame);
    EXPECT_EQ(dialog.PlacedFrame(), frame)
        << "placed as " << Text(dialog.PlacedFrame()) << ", drawn " << Text(frame);
    EXPECT_TRUE(Area().contains(frame)) << Text(frame) << " in " << Text(Area());
}

// What a fresh account meets first: the boxes of the connection, shown before the main window,
// centred on the screen with their whole frame on it.
class FirstBox : public testing::TestWithParam<const char*> {};

TEST_P(FirstBox, IsCentredOnTheScreen) {
    SetLanguage(Language::English);
    const std::unique_ptr<QWidget> box = Named(GetParam()).build();
    ASSERT_EQ(box->parentWidget(), nullptr);
    ShowMapped(*box);
    const QRect frame = SettledFrame(*box);
    const QPoint expected = CentredInside(Area().center(), frame.size());
    EXPECT_TRUE(Near(frame.topLeft(), expected))
        << GetParam() << ": " << Text(frame) << ", centred on the screen at " << Text(expected);
    EXPECT_TRUE(Area().contains(frame)) << GetParam() << ": " << Text(frame);
}

INSTANTIATE_TEST_SUITE_P(Connection, FirstBox,
                         testing::Values("no_machine", "unit_select", "machine_detected",
                                         "command_set", "command_set_notice"));

std::unique_ptr<CMainFrame> BuildMainFrame() {
    std::unique_ptr<QWidget> widget = Named("main_frame").build();
    return std::unique_ptr<CMainFrame>(static_cast<CMainFrame*>(widget.release()));
}

// The main window of a fresh account (origin 0,0) keeps its whole frame, title bar included, on
// the screen.
TEST(FirstWindows, TheMainWindowAtTheOriginHasItsWholeFrameOnTheScreen) {
    SetLanguage(Language::English);
    const std::unique_ptr<CMainFrame> frame = BuildMainFrame();
    frame->ShowAt(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    const QRect drawn = SettledFrame(*frame);
    EXPECT_TRUE(Area().contains(drawn)) << Text(drawn) << " in " << Text(Area());
}

// The Simulation Panel, started before the main window is shown as the simulated machine starts
// it, is above the main window once that is on screen, and whole on the screen.
TEST(FirstWindows, TheSimulationPanelIsNotCoveredByTheMainWindow) {
    SetLanguage(Language::English);
    const std::unique_ptr<CMainFrame> frame = BuildMainFrame();
    const std::unique_ptr<QWidget> panel = Named("simulation_panel").build();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    frame->ShowAt(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    const QRect panelFrame = SettledFrame(*panel);
    const QRect mainFrame = DrawnFrame(*frame);
    EXPECT_TRUE(Area().contains(panelFrame)) << Text(panelFrame) << " in " << Text(Area());
    if (panelFrame.intersects(mainFrame)) {
        EXPECT_TRUE(StackedAbove(*panel, *frame))
            << "panel " << Text(panelFrame) << " under the main window " << Text(mainFrame);
    }
}

}  // namespace
