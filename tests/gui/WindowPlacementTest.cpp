#include <memory>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/ExchangeDialog.h"
#include "platform/MessageBoxCodes.h"
#include "platform/MessageBoxService.h"
#include "platform/WindowPlacement.h"

namespace {

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A control that asks for more room once it has been filled.
class Content final : public QWidget {
public:
    QSize sizeHint() const override { return wanted; }
    QSize minimumSizeHint() const override { return {80, 40}; }
    QSize wanted{80, 40};
};

// A dialog filled when it opens, as the program's dialogs are: its content grows after Qt's
// first size, and, when given a centre, it places itself there first as the machine dialogs do.
class FilledDialog final : public platform::ExchangeDialog {
public:
    FilledDialog(QSize filled, const QPoint* centre) : m_filled(filled), m_centre(centre) {
        auto* layout = new QVBoxLayout(this);
        m_content = new Content;
        layout->addWidget(m_content);
    }

    // The geometry its native window was made with.
    QRect madeAt;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WinIdChange && windowHandle() && madeAt.isNull()) {
            madeAt = windowHandle()->geometry();
        }
        return platform::ExchangeDialog::event(event);
    }

    void OnInitDialog() override {
        if (m_centre) {
            PlaceAtCentre(*m_centre);
        }
        m_content->wanted = m_filled;
        m_content->updateGeometry();
    }

private:
    QSize m_filled;
    const QPoint* m_centre;
    Content* m_content = nullptr;
};

QPoint FrameCentre(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return {frame.left() + frame.width() / 2, frame.top() + frame.height() / 2};
}

// Wider than the two thirds of the screen at which Qt's first size stops.
QSize Wide() {
    return {Area().width() * 9 / 10, Area().height() / 3};
}

TEST(WindowPlacement, ADialogOpensAtTheSizeItsFilledLayoutAsksFor) {
    for (const QSize filled : {Wide(), QSize(300, 120)}) {
        FilledDialog dialog(filled, nullptr);
        dialog.show();
        EXPECT_GE(dialog.width(), dialog.sizeHint().width()) << filled.width();
        EXPECT_GE(dialog.height(), dialog.sizeHint().height()) << filled.width();
    }
}

// The native window is made at the size and place the filled layout settles on, never at Qt's
// unsettled first size: a window system answering before the dialog is mapped cannot report
// any other.
TEST(WindowPlacement, ADialogsNativeWindowIsMadeAtItsSettledSizeAndPlace) {
    const QPoint centre = Area().center() + QPoint(37, -21);
    for (const QPoint* at : {static_cast<const QPoint*>(nullptr), &centre}) {
        FilledDialog dialog(QSize(300, 120), at);
        dialog.show();
        EXPECT_EQ(dialog.madeAt, dialog.geometry());
        EXPECT_GE(dialog.width(), 300);
    }
}

TEST(WindowPlacement, ADialogBiggerThanTheScreenGetsTheAvailableArea) {
    FilledDialog dialog(Area().size() * 2, nullptr);
    dialog.show();
    EXPECT_TRUE(Area().contains(dialog.frameGeometry())) << dialog.frameGeometry().width();
}

// The centre a dialog was placed at is where its frame's centre is once it is shown, however
// much it grew, so closing it remembers the same centre; near an edge it opens inside.
TEST(WindowPlacement, APlacedDialogKeepsItsCentreAndStaysInsideTheScreen) {
    const QRect area = Area();
    const QPoint centres[] = {area.center(), area.center() + QPoint(37, -21), area.bottomRight(),
                              area.topLeft()};
    for (const QPoint& centre : centres) {
        FilledDialog dialog(QSize(area.width() / 2, area.height() / 2), &centre);
        dialog.show();
        EXPECT_GE(dialog.width(), dialog.sizeHint().width());
        EXPECT_TRUE(area.contains(dialog.frameGeometry())) << centre.x() << "," << centre.y();
        if (area.contains(
                QRect(centre - QPoint(dialog.width() / 2, dialog.height() / 2), dialog.size()))) {
            EXPECT_EQ(FrameCentre(dialog), centre);
        }
    }
}

TEST(WindowPlacement, AMessageBoxOfAWindowAtTheEdgeOpensInsideTheScreen) {
    const QRect area = Area();
    QWidget owner;
    owner.resize(200, 100);
    owner.move(area.right() - 40, area.bottom() - 30);
    owner.show();
    const std::unique_ptr<QMessageBox> box = platform::BuildMessageBox(
        &owner, QStringLiteral("Corvane"),
        QStringLiteral("The tool has stopped.\r\nStep 1 of 3: release the emergency stop."),
        platform::kMbOkCancel);
    box->show();
    EXPECT_TRUE(area.contains(box->frameGeometry()))
        << box->frameGeometry().x() << "," << box->frameGeometry().y();
}

}  // namespace
