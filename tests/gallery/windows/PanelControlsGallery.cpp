/*
 * Lays out the panel's custom controls on plain sheets, so that their states can be seen side by
 * side without a document or a machine. Each builder makes a sheet, creates the controls without a
 * parent and adds them to its layouts; Qt then makes the sheet their parent and owner. The helpers
 * CJogPad, CLampBar and CStockerLabels are locals that are gone when the window is shown, so
 * whatever they do to the controls has to happen inside the builder.
 */
#include <array>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/PanelIds.h"
#include "controls/CColorButton.h"
#include "controls/CColorLabel.h"
#include "controls/CImagePushButton.h"
#include "controls/CJogButton.h"
#include "controls/CJogPad.h"
#include "controls/CLampBar.h"
#include "controls/COnOffLamp.h"
#include "controls/CRepeatArrow.h"
#include "controls/CStateLamp.h"
#include "controls/CStatusPicture.h"
#include "controls/CStockerLabels.h"
#include "controls/DialogBackground.h"
#include "controls/FormatConstants.h"
#include "platform/ControlMap.h"
#include "platform/StringTable.h"
#include "tests/gallery/Gallery.h"

// The panel's control families on sheets of the dialog colour: the jog pad idle, pressed and
// with its rotary buttons disabled, the lamps in each state, the stocker labels and the picture
// buttons.
namespace {

// Jog buttons in the dialogs' order, and where each sits: the 3 x 3 grid, Z+ over Z-, A- and
// A+ side by side.
constexpr std::array<int, CJogPad::kButtons> kJogIds{1366, 1265, 1268, 1269, 1270, 1271, 1272,
                                                     1273, 1274, 1365, 1266, 1363, 1364};

std::unique_ptr<QWidget> Sheet() {
    auto sheet = std::make_unique<QWidget>();
    QPalette colours = sheet->palette();
    colours.setColor(QPalette::Window, kDialogBackground);
    sheet->setPalette(colours);
    // Makes the widget paint its palette's window colour even when it is placed inside another
    // widget.
    sheet->setAutoFillBackground(true);
    return sheet;
}

// Carries the parts of a jog sheet between BuildJogSheet and its caller. The button pointers do
// not own; the buttons belong to the sheet, which the caller moves out while the pad ends with
// this struct.
struct JogSheet {
    std::unique_ptr<QWidget> sheet;
    std::array<CJogButton*, CJogPad::kButtons> buttons{};
    CJogPad pad;
};

void BuildJogSheet(JogSheet& jog) {
    jog.sheet = Sheet();
    auto* row = new QHBoxLayout(jog.sheet.get());
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    auto* z = new QVBoxLayout;
    z->setSpacing(0);
    auto* rotary = new QHBoxLayout;
    rotary->setSpacing(0);
    for (std::size_t i = 0; i < kJogIds.size(); ++i) {
        jog.buttons[i] = platform::RegisterControl(new CJogButton, kJogIds[i]);
        // Position follows from the index alone: 0 to 8 fill the grid row by row, 9 and 10 stack
        // in the Z column, the rest go in the rotary row. Index 5, id 1271, lands in row 1, column
        // 2. Reordering kJogIds would move the buttons.
        if (i < 9) {
            grid->addWidget(jog.buttons[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
        } else if (i < 11) {
            z->addWidget(jog.buttons[i]);
        } else {
            rotary->addWidget(jog.buttons[i], 0, Qt::AlignTop);
        }
    }
    // Takes up the spare height below the Z buttons, so they stay together at the top, level with
    // the top-aligned rotary pair.
    z->addStretch();
    row->addLayout(grid);
    row->addSpacing(16);
    row->addLayout(z);
    row->addSpacing(16);
    row->addLayout(rotary);
    // Runs after the loop because the pad takes the complete array, in the order of kJogIds.
    jog.pad.Create(jog.buttons);
}

std::vector<int> JogIds() {
    return {kJogIds.begin(), kJogIds.end()};
}

// Presses a button as the mouse would, at the centre of its ellipse, without holding it.
void ShowPressed(CJogButton* button, int index) {
    const formats::LayoutRect& r = formats::kJogPadRects[static_cast<std::size_t>(index)];
    // The corners of the rectangle lie outside the ellipse inscribed in it, while its centre is
    // inside.
    button->HitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

GALLERY_WINDOW(jog_pad_idle, JogIds()) {
    JogSheet jog;
    BuildJogSheet(jog);
    // The explicit move is needed: a member of a local is not moved implicitly on return, and a
    // unique_ptr cannot be copied.
    return std::move(jog.sheet);
}

GALLERY_WINDOW(jog_pad_pressed, JogIds()) {
    JogSheet jog;
    BuildJogSheet(jog);
    // Two buttons of the grid, the upper Z button and the right rotary one, so each group shows a
    // pressed button beside an idle one.
    for (int i : {0, 5, 9, 12}) {
        ShowPressed(jog.buttons[static_cast<std::size_t>(i)], i);
    }
    return std::move(jog.sheet);
}

GALLERY_WINDOW(jog_pad_disabled, JogIds()) {
    JogSheet jog;
    BuildJogSheet(jog);
    // Works only on buttons the pad already has, so it follows BuildJogSheet.
    jog.pad.EnableRotaryButtons(0);
    return std::move(jog.sheet);
}

// The four stocker lamps in their states 0 to 3 (a row each), the level bar at levels 0, 3, 6
// and 8, and an on/off lamp.
GALLERY_WINDOW(lamps, {1406, 1407, 1408, 1409}) {
    // One line per lamp, with the four bitmap ids that SetBitmaps takes for it.
    constexpr int kLampBitmaps[4][4] = {
        {274, 275, 276, 286}, {277, 278, 279, 287}, {280, 281, 282, 288}, {283, 284, 273, 285}};
    auto sheet = Sheet();
    auto* layout = new QGridLayout(sheet.get());
    for (int state = 0; state < 4; ++state) {
        for (int i = 0; i < 4; ++i) {
            auto* lamp = new CStateLamp;
            // Just the first lamp of each kind gets its control id, 1406 to 1409; otherwise four
            // widgets would carry the same one.
            if (state == 0) {
                platform::RegisterControl(lamp, 1406 + i);
            }
            const int* ids = kLampBitmaps[i];
            lamp->SetBitmaps(ids[0], 0, ids[1], 0, ids[2], 0, ids[3], 0, kDialogBackground);
            lamp->SetState(state);
            // The lamp number picks the row and the state the column, so one lamp's states read
            // from left to right.
            layout->addWidget(lamp, i, state);
        }
    }
    for (int bar = 0; bar < 4; ++bar) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        // A new bar for each pass; its lamps stay on the sheet after it is destroyed.
        CLampBar lamps;
        for (int i = 0; i < CLampBar::kLamps; ++i) {
            auto* lamp = new COnOffLamp;
            lamps.AddLamp(i < 6 ? 349 : 350, 351, lamp, i);
            row->addWidget(lamp);
        }
        // No bar is shown at -1, so the next call is a real change of level even for the first
        // bar, which is set to 0.
        lamps.SetLevel(-1);
        lamps.SetLevel(std::array{0, 3, 6, 8}[static_cast<std::size_t>(bar)]);
        row->addStretch();
        // The bars go in rows 4 to 7, below the lamps, and span all four columns; the third, at
        // level 6, is in row 6.
        layout->addLayout(row, 4 + bar, 0, 1, 4);
    }
    return sheet;
}

// Stocker 2 highlighted (the tool in the spindle), stocker 4 not enabled.
GALLERY_WINDOW(stocker_labels, {}) {
    auto sheet = Sheet();
    auto* layout = new QGridLayout(sheet.get());
    CStockerLabels labels;
    // Kept beside the helper because the last label is disabled directly, through its own pointer.
    std::array<CColorLabel*, 4> names{};
    for (int i = 0; i < 4; ++i) {
        names[static_cast<std::size_t>(i)] = new CColorLabel;
        auto* time = new CColorLabel;
        // Each pair is added under its index before SetName, SetHours and Highlight refer to it by
        // that index.
        labels.AddPair(i, names[static_cast<std::size_t>(i)], time);
        layout->addWidget(names[static_cast<std::size_t>(i)], i, 0);
        layout->addWidget(time, i, 1);
    }
    labels.SetName(0, QStringLiteral("Square 3.0"));
    labels.SetName(1, QStringLiteral("Ball R1.5"));
    labels.SetName(2, QStringLiteral("Drill 2.5"));
    labels.SetName(3, QStringLiteral("Conical 30"));
    labels.SetHours(0, 5400.0);
    labels.SetHours(1, 45000.0);
    labels.SetHours(2, 0.0);
    labels.SetHours(3, 360000.0);
    // Indices count from 0, so 1 is stocker 2 and names[3] below is stocker 4.
    labels.Highlight(1);
    names[3]->SetLabelEnabled(0);
    return sheet;
}

// Picture push buttons (normal, disabled), the red stop button, override arrows with their
// edit, and the six tool-type pictures.
GALLERY_WINDOW(picture_controls, {}) {
    auto sheet = Sheet();
    auto* layout = new QVBoxLayout(sheet.get());
    auto* buttons = new QHBoxLayout;
    auto* enabled = new CImagePushButton;
    enabled->SetBitmaps(430, 0, 431, 0, kDialogBackground);
    auto* disabled = new CImagePushButton;
    disabled->SetBitmaps(430, 0, 431, 0, kDialogBackground);
    // Same bitmaps as the enabled button, so the two differ only in state.
    disabled->Enable(0);
    auto* stop = new CColorButton;
    // The panel's own text, in the language of the picture.
    stop->setText(platform::LoadString(panel_ids::kStopCuttingText));
    // Read after setText, since the size hint depends on the text; a longer translation makes the
    // button wider.
    stop->setMinimumSize(stop->sizeHint() + QSize(24, 16));
    buttons->addWidget(enabled);
    buttons->addWidget(disabled);
    buttons->addWidget(stop);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* overrides = new QHBoxLayout;
    auto* edit = new QLineEdit(QStringLiteral("100"));
    edit->setMaximumWidth(60);
    auto* down = new CRepeatArrow;
    const formats::LayoutRect& r = formats::kArrowRect;
    // The down and up arrows share one edit, which has to exist before either is set up.
    down->Setup(348, 338, kDialogBackground, r.left, r.top, r.right, r.bottom, edit,
                CRepeatArrow::kDown);
    auto* up = new CRepeatArrow;
    up->Setup(55, 344, kDialogBackground, r.left, r.top, r.right, r.bottom, edit,
              CRepeatArrow::kUp);
    auto* upPressed = new CRepeatArrow;
    // This arrow gets no edit, so pressing it for the picture leaves the shown 100 alone.
    upPressed->Setup(55, 344, kDialogBackground, r.left, r.top, r.right, r.bottom, nullptr,
                     CRepeatArrow::kUp);
    upPressed->HitTest(10, 10);
    overrides->addWidget(down);
    overrides->addWidget(edit);
    overrides->addWidget(up);
    overrides->addWidget(upPressed);
    overrides->addStretch();
    layout->addLayout(overrides);

    auto* tools = new QHBoxLayout;
    for (int index = 0; index < CStatusPicture::kPictures; ++index) {
        auto* picture = new CStatusPicture;
        picture->LoadBitmaps();
        // The picture's bitmaps are loaded before one of them is chosen by index.
        picture->SetIndex(index);
        tools->addWidget(picture);
    }
    layout->addLayout(tools);
    return sheet;
}
