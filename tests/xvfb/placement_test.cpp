#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "dialogs/CMachineDialog.h"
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
std::unique_ptr<QWidget> Build(const GalleryWindow& window) {
    std::unique_ptr<QWidget> widget = window.build();
    if (!widget->parentWidget()) {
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
        EXPECT_TRUE(a.contains(dialog->frameGeometry()))
            << Window().name << " from " << dialog->m_centreX << "," << dialog->m_centreY << ": "
            << Text(dialog->frameGeometry()) << " in " << Text(a);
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
    const QRect frame = widget->frameGeometry();
    if (dialog) {
        EXPECT_TRUE(Area().contains(frame))
            << Window().name << ": " << Text(frame) << " in " << Text(Area());
    } else {
        EXPECT_TRUE(frame.width() <= Area().width() && frame.height() <= Area().height())
            << Window().name << ": " << Text(frame) << " in " << Text(Area());
    }
}

INSTANTIATE_TEST_SUITE_P(Gallery, Placement, testing::Range<size_t>(0, GalleryWindows().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return GalleryWindows().at(info.param).name;
                         });

}  // namespace
