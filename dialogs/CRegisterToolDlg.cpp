/*
 * Builds and runs a tool library dialog over an in-memory list of tool files. The constructor
 * makes and connects the controls, then OnInitDialog reads two folders into m_tools and fills the
 * list. A list row, its record in m_tools.records and its file in m_tools.paths share one index,
 * so additions and removals must keep the three in step. ShowTool carries the selected record into
 * the controls; Exchange(true), OnTypeChange and OnMaterialChange carry the user's changes back.
 * Both accept and reject clear stocker paths that no longer match a listed tool before the dialog
 * ends.
 */
#include "dialogs/CRegisterToolDlg.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/CCorvaneApp.h"
#include "app/ToolProfileFile.h"
#include "controls/CIconListBox.h"
#include "controls/CImagePushButton.h"
#include "controls/CStatusPicture.h"
#include "controls/DialogBackground.h"
#include "dialogs/ToolDialogLayout.h"
#include "dialogs/ToolDialogTexts.h"
#include "machine/MachineParam.h"
#include "platform/CLocaleText.h"
#include "platform/ControlMap.h"
#include "platform/Folders.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

using platform::FindControl;
using platform::LoadString;
using namespace tool_ids;

namespace {

constexpr int kStandardToolBitmap = 158;
constexpr int kUserToolBitmap = 159;
constexpr int kClockBitmap = 411;

// Pairs the type code kept in a tool record with the string shown for it.
struct TypeEntry {
    int code;
    unsigned textId;
};
// The position here is both the combo entry and the index given to the status picture, while the
// code is what the record stores. Inserting or reordering entries therefore shifts the pictures as
// well as the combo.
constexpr std::array<TypeEntry, 6> kTypes{{{1, kFirstToolType},
                                           {2, kFirstToolType + 1},
                                           {3, kFirstToolType + 2},
                                           {4, kFirstToolType + 3},
                                           {21, kFirstToolType + 4},
                                           {31, kFirstToolType + 5}}};
constexpr int kConical = 21;
constexpr std::array<unsigned, 2> kMaterials{kFirstMaterial, kFirstMaterial + 1};
constexpr int kCarbide = 2;

// Edits whose focus loss takes the values into the selected record.
constexpr std::array<int, 11> kExchangedEdits{1157, 1158, 1160, 1162, 1166, 1168,
                                              1170, 1173, 1176, 1179, 1182};

// Turns a stored code into its combo entry: 21 gives 4 and 31 gives 5. A code missing from the
// table gives 0, so the result can always index kTypes.
int TypeEntryOf(int code) {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (kTypes[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Entry 1 stands for code 2, and any other code shows as entry 0. OnMaterialChange does the
// reverse, storing 2 for entry 1 and 1 otherwise.
int MaterialEntryOf(int code) {
    return code == kCarbide ? 1 : 0;
}

// Without an application object nothing is shown and the caller simply goes on.
void ShowMessageId(unsigned id) {
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        app->MessageBoxId(id);
    }
}

void ShowMessageText(const QString& text) {
    if (CCorvaneApp* app = CCorvaneApp::Get()) {
        app->MessageBoxText(text);
    }
}

// The text without its blanks and tabs around it, as the framework's number exchanges read it.
std::string Trimmed(const QString& text) {
    std::string s = text.toStdString();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back())) {
        s.pop_back();
    }
    std::size_t start = 0;
    while (start < s.size() && blank(s[start])) {
        ++start;
    }
    s.erase(0, start);
    // std::from_chars does not accept a leading plus, so "+2.5" becomes "2.5" here. A lone "+" is
    // kept and then fails to parse.
    if (s.size() > 1 && s[0] == '+') {
        s.erase(0, 1);
    }
    return s;
}

// Accepts the text only if the number uses all of it: for an integer, "4" passes while "4x" and
// "1.5" stop early and fail. The result goes through a local, so a refused text leaves the
// caller's value unchanged.
template <class Number>
bool ParseWhole(const QString& text, Number& value) {
    const std::string s = Trimmed(text);
    Number parsed{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// std::from_chars also reads "inf" and "nan", which is why the result must be finite. It takes a
// point as the decimal sign whatever the locale: "1,5" stops at the comma and is refused.
bool ParseDouble(const QString& text, double& value) {
    double parsed = 0.0;
    if (!ParseWhole(text, parsed) || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

// Drives the building, enabling, display and checking of the size fields. The order matters,
// because AddFieldRows derives each caption from the row's position. The two limits are used for
// lengths; angle rows leave them at 0 because Exchange does not range-check angles.
const std::array<CRegisterToolDlg::SizeRow, 10> CRegisterToolDlg::kSizeRows{{
    {1428, 1158, 1159, &ToolProfile::dShankDiameter, false, 0.1, 15.0, Shown::Always},
    {1172, 1160, 1161, &ToolProfile::dCutDiameter, false, 0.1, 15.0, Shown::NotConical},
    {1164, 1162, 1163, &ToolProfile::dTipRadius, false, 0.0, 15.0, Shown::RadiusOnly},
    {1165, 1166, 1167, &ToolProfile::dTipDiameter, false, 0.0, 15.0, Shown::ConicalOnly},
    {1175, 1168, 1169, &ToolProfile::dNeckDiameter, false, 0.1, 15.0, Shown::NotConical},
    {1429, 1170, 1171, &ToolProfile::dOverallLength, false, 10.0, 200.0, Shown::Always},
    {1430, 1173, 1174, &ToolProfile::dEffectLength, false, 0.0, 200.0, Shown::Always},
    {1431, 1176, 1177, &ToolProfile::dFluteLength, false, 0.0, 200.0, Shown::Always},
    {1178, 1179, 1180, &ToolProfile::dTipTaperAngle, true, 0.0, 0.0, Shown::ConicalOnly},
    {1181, 1182, 1183, &ToolProfile::dNeckTaperAngle, true, 0.0, 0.0, Shown::NotConical},
}};

CRegisterToolDlg::CRegisterToolDlg(MachineParam* settings, MachineStatus* status,
                                   ToolFolders folders, QWidget* parent)
    : CMachineDialog(kTemplateId, parent),
      m_toolFolder(std::move(folders.standard)),
      m_userToolFolder(std::move(folders.user)) {
    m_settings = settings;
    m_status = status;
    setWindowTitle(LoadString(kRegisterToolCaption));

    // The builders create their controls without a parent. They become children of the dialog when
    // their layouts are joined to the main one below, so ConnectControls, which looks them up
    // through the dialog, has to come last.
    QLayout* left = BuildToolList();
    QGroupBox* group = BuildSpecifications();
    QDialogButtonBox* buttons = MakeOkCancel(this, Qt::Horizontal);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(group, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(buttons);
    ConnectControls();
}

QLayout* CRegisterToolDlg::BuildToolList() {
    m_list = platform::RegisterControl(new CIconListBox, kListId);
    m_list->setMinimumWidth(200);
    auto* add = platform::RegisterControl(new CImagePushButton, kAddId);
    auto* copy = platform::RegisterControl(new CImagePushButton, kCopyId);
    auto* remove = platform::RegisterControl(new CImagePushButton, kDeleteId);
    const std::array<std::pair<CImagePushButton*, unsigned>, 3> imageButtons{
        {{add, kAdd}, {copy, kCopy}, {remove, kDelete}}};
    auto* listButtons = new QHBoxLayout;
    for (const auto& [button, textId] : imageButtons) {
        // The picture says what the button does; the text gives it its mnemonic and tip.
        button->setText(LoadString(textId));
        // The ampersand marks the mnemonic on a button but would be printed as it stands in a tip,
        // so "&Add" would give the tip "Add".
        button->setToolTip(LoadString(textId).remove(QLatin1Char('&')));
        listButtons->addWidget(button);
    }
    listButtons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addLayout(listButtons);
    return left;
}

QGroupBox* CRegisterToolDlg::BuildSpecifications() {
    auto* group = new QGroupBox(LoadString(kToolSpecifications));
    auto* picture = platform::RegisterControl(new CStatusPicture, kPictureId);
    auto* fields = new QGridLayout;
    auto* nameLabel =
        platform::RegisterControl(MakeMnemonicLabel(LoadString(kToolName)), kNameLabelId);
    auto* name = platform::RegisterControl(new QLineEdit, kNameId);
    fields->addWidget(nameLabel, 0, 0, Qt::AlignRight);
    fields->addWidget(name, 0, 1, 1, 2);
    nameLabel->setBuddy(name);
    // Row 0 holds the name, so the fields start at row 1. The three fixed rows take 1 to 3 and the
    // ten sizes 4 to 13, which leaves row 14 for the time.
    const int row = AddFieldRows(fields, 1);
    AddTimeRow(fields, row);

    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(picture, 0, Qt::AlignTop);
    groupLayout->addLayout(fields, 1);
    return group;
}

int CRegisterToolDlg::AddFieldRows(QGridLayout* fields, int row) {
    // Captures the row counter by reference and advances it, so the order of the calls is the
    // order on screen. A null unit leaves the third column empty.
    const auto addRow = [&](QLabel* label, QWidget* field, QWidget* unit) {
        label->setBuddy(field);
        fields->addWidget(label, row, 0, Qt::AlignRight);
        fields->addWidget(field, row, 1);
        if (unit) {
            fields->addWidget(unit, row, 2);
        }
        ++row;
    };
    m_type = platform::RegisterControl(new QComboBox, kTypeId);
    m_material = platform::RegisterControl(new QComboBox, kMaterialId);
    // A combo box has no read-only state, so it shares a stack with a read-only edit. ShowTool
    // brings the edit to the front for a standard tool, and the combo for a user tool.
    const auto covered = [](QComboBox* combo, QLineEdit*& cover) {
        auto* stack = new QStackedWidget;
        cover = new QLineEdit;
        cover->setReadOnly(true);
        stack->addWidget(combo);
        stack->addWidget(cover);
        stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return stack;
    };
    m_typeStack = covered(m_type, m_typeCover);
    m_materialStack = covered(m_material, m_materialCover);
    addRow(MakeMnemonicLabel(LoadString(kToolType)), m_typeStack, nullptr);
    addRow(MakeMnemonicLabel(LoadString(kComposition)), m_materialStack, nullptr);
    addRow(MakeMnemonicLabel(LoadString(kBlades)),
           platform::RegisterControl(new QLineEdit, kFluteId), nullptr);
    for (std::size_t i = 0; i < kSizeRows.size(); ++i) {
        const SizeRow& size = kSizeRows[i];
        // The caption's string id is counted from the row's position: the tip radius, at index 2,
        // takes kFirstLengthLabel + 2. A new or moved row needs the strings in the same order.
        addRow(platform::RegisterControl(
                   MakeMnemonicLabel(LoadString(kFirstLengthLabel + static_cast<unsigned>(i))),
                   size.labelId),
               platform::RegisterControl(new QLineEdit, size.editId),
               platform::RegisterControl(new QLabel, size.unitId));
    }
    return row;
}

void CRegisterToolDlg::AddTimeRow(QGridLayout* fields, int row) {
    auto* hours = platform::RegisterControl(new QLineEdit, kHoursId);
    hours->setReadOnly(true);
    // Keeps room for seven digits in the current font.
    hours->setMinimumWidth(hours->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    auto* clock = platform::RegisterControl(new CImageStatic, kClockPictureId);
    auto* reset = platform::RegisterControl(new QPushButton(LoadString(kReset)), kResetId);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(hours, 1);
    timeRow->addWidget(new QLabel(LoadString(kHours)));
    timeRow->addWidget(clock);
    timeRow->addWidget(reset);
    auto* timeLabel = MakeMnemonicLabel(LoadString(kTimeInUse));
    timeLabel->setBuddy(hours);
    fields->addWidget(timeLabel, row, 0, Qt::AlignRight);
    fields->addLayout(timeRow, row, 1, 1, 2);
}

void CRegisterToolDlg::ConnectControls() {
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowTool(); });
    // QComboBox sends activated for a choice by the user and not for setCurrentIndex. ShowTool can
    // therefore set the combos freely, but must call the two change handlers itself.
    connect(m_type, &QComboBox::activated, this, [this] { OnTypeChange(); });
    connect(m_material, &QComboBox::activated, this, [this] { OnMaterialChange(); });
    connect(FindControl<QLineEdit>(this, kNameId), &QLineEdit::editingFinished, this,
            [this] { OnEditLeft(&CRegisterToolDlg::OnRename); });
    // The list repeats the blade count edit and the edit ids of kSizeRows. A size row added there
    // needs its id here too, or leaving its edit will not store the value.
    for (int id : kExchangedEdits) {
        connect(FindControl<QLineEdit>(this, id), &QLineEdit::editingFinished, this,
                [this] { OnEditLeft([](CRegisterToolDlg* self) { self->Exchange(true); }); });
    }
    const std::pair<int, void (CRegisterToolDlg::*)()> clicks[] = {
        {kAddId, &CRegisterToolDlg::OnAdd},
        {kCopyId, &CRegisterToolDlg::OnCopy},
        {kDeleteId, &CRegisterToolDlg::OnDelete},
        {kResetId, &CRegisterToolDlg::OnReset}};
    for (const auto& [id, handler] : clicks) {
        // The handler is captured under a new initializer because a lambda cannot capture a
        // structured binding directly before C++20.
        connect(FindControl<QPushButton>(this, id), &QPushButton::clicked, this,
                [this, handler = handler] { (this->*handler)(); });
    }
}

CRegisterToolDlg::~CRegisterToolDlg() {
    // The edits lose the focus while the window goes; nothing is taken or renamed then.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->disconnect(this);
    }
}

void CRegisterToolDlg::OnInitDialog() {
    CMachineDialog::OnInitDialog();
    FindControl<CImagePushButton>(this, kAddId)->SetBitmaps(412, 0, 414, 0, kDialogBackground);
    FindControl<CImagePushButton>(this, kCopyId)->SetBitmaps(410, 0, 413, 0, kDialogBackground);
    FindControl<CImagePushButton>(this, kDeleteId)->SetBitmaps(355, 0, 354, 0, kDialogBackground);
    FindControl<CImageStatic>(this, kClockPictureId)->SetBitmap(kClockBitmap, 0, kDialogBackground);
    std::array<unsigned, kTypes.size()> typeTexts{};
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        typeTexts[i] = kTypes[i].textId;
    }
    // The combos must be filled before FillList runs, since ShowTool selects entries in them by
    // index.
    m_helper.FillCombo(m_type, typeTexts, 0);
    m_helper.FillCombo(m_material, kMaterials, 0);
    auto* picture = FindControl<CStatusPicture>(this, kPictureId);
    picture->LoadBitmaps();
    picture->SetIndex(m_type->currentIndex());

    LoadTools();
    // With no tool in either folder there is nothing to show, so the rest of the setup is skipped
    // and the dialog is closed.
    if (m_tools.Size() == 0) {
        // Ended once the dialog's own loop runs, so that exec() returns.
        QTimer::singleShot(0, this, [this] {
            ShowMessageId(kReinstall);
            EndDialog(platform::kIdCancel);
        });
        return;
    }
    // One length unit serves the whole dialog and is chosen once here, while angle rows show
    // degrees in either case.
    const QString lengthUnit = LoadString(m_inch ? kInch : kMillimetre);
    for (const SizeRow& size : kSizeRows) {
        FindControl<QLabel>(this, size.unitId)
            ->setText(size.angle ? LoadString(kDegree) : lengthUnit);
    }
    FillList();
    adjustSize();
    MoveToRememberedCentre();
}

// The standard folder is read first, so its tools come before the user's in the list.
void CRegisterToolDlg::LoadTools() {
    m_tools.Clear();
    m_tools.AppendFolder(m_toolFolder);
    m_tools.AppendFolder(m_userToolFolder);
}

void CRegisterToolDlg::AppendToList(const ToolProfile& tool) {
    m_list->AddItem(QString::fromStdString(tool.szName), palette().color(QPalette::Text),
                    tool.bPreset == 1 ? kStandardToolBitmap : kUserToolBitmap);
}

// Fills the list in record order, which is what lets a row number serve as a record index. Select
// does not trigger a display, so ShowTool follows it.
void CRegisterToolDlg::FillList() {
    m_list->clear();
    for (int i = 0; i < m_tools.Size(); ++i) {
        AppendToList(m_tools.records[i]);
    }
    if (m_list->count() > 0) {
        Select(0);
    }
    ShowTool();
}

// Returns -1 when no row is current or when the row has no record behind it. Callers test for that
// before they index records or paths.
int CRegisterToolDlg::Selected() const {
    const int row = m_list->currentRow();
    return row >= 0 && row < m_tools.Size() ? row : -1;
}

// Signals are blocked so that the row change does not run ShowTool by itself. Code that selects
// through here calls ShowTool afterwards, once list and records agree.
void CRegisterToolDlg::Select(int index) {
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(index);
}

// Shows the selected record and locks the controls if it is a standard tool. The combos must be
// set before OnTypeChange and OnMaterialChange are called, because for a user tool those write the
// combo entries into the record; with the old entries still in place, the previous tool's type and
// material would be stored in this one.
void CRegisterToolDlg::ShowTool() {
    const int selected = Selected();
    if (selected < 0) {
        return;
    }
    const ToolProfile& tool = m_tools.records[selected];
    const bool preset = tool.bPreset == 1;
    // Deletion, renaming, editing and the time reset are all withheld from a standard tool.
    // Several handlers test bPreset again rather than rely on the control state alone.
    FindControl<CImagePushButton>(this, kDeleteId)->Enable(!preset);
    for (int id : {kNameId, kFluteId}) {
        FindControl<QLineEdit>(this, id)->setReadOnly(preset);
    }
    for (const SizeRow& size : kSizeRows) {
        FindControl<QLineEdit>(this, size.editId)->setReadOnly(preset);
    }
    FindControl<QPushButton>(this, kResetId)->setEnabled(!preset);

    m_type->setEnabled(!preset);
    m_type->setCurrentIndex(TypeEntryOf(tool.eType));
    m_typeCover->setText(
        LoadString(kTypes[static_cast<std::size_t>(TypeEntryOf(tool.eType))].textId));
    m_typeStack->setCurrentWidget(preset ? static_cast<QWidget*>(m_typeCover) : m_type);
    m_material->setEnabled(!preset);
    m_material->setCurrentIndex(MaterialEntryOf(tool.eMaterial));
    m_materialCover->setText(
        LoadString(kMaterials[static_cast<std::size_t>(MaterialEntryOf(tool.eMaterial))]));
    m_materialStack->setCurrentWidget(preset ? static_cast<QWidget*>(m_materialCover) : m_material);
    OnTypeChange();
    OnMaterialChange();
    FindControl<QLineEdit>(this, kNameId)->setText(QString::fromStdString(tool.szName));
    Exchange(false);
}

// Runs both for a user's choice and from ShowTool. For a user tool the combo is the source and the
// record follows; for a standard tool the record is the source and stays unchanged. Either way the
// picture and the enabled rows end up matching the record.
void CRegisterToolDlg::OnTypeChange() {
    const int selected = Selected();
    if (selected < 0) {
        return;
    }
    ToolProfile& tool = m_tools.records[selected];
    auto* picture = FindControl<CStatusPicture>(this, kPictureId);
    if (tool.bPreset != 1) {
        // The current index is -1 when the combo has no selection; the first entry is used then,
        // so the table is never indexed below 0.
        const int entry = std::max(0, m_type->currentIndex());
        tool.eType = kTypes[static_cast<std::size_t>(entry)].code;
        picture->SetIndex(entry);
    } else {
        picture->SetIndex(TypeEntryOf(tool.eType));
    }
    EnableByType(tool.eType);
}

// Enables label, edit and unit of a row together. Code 21, for example, enables the tip diameter
// and tip taper and disables the cut diameter, tip radius, neck diameter and neck taper; code 3 or
// 4 enables the tip radius. Values in disabled rows are kept, not cleared.
void CRegisterToolDlg::EnableByType(int type) {
    for (const SizeRow& size : kSizeRows) {
        bool enabled = true;
        switch (size.shown) {
            case Shown::Always:
                break;
            case Shown::NotConical:
                enabled = type != kConical;
                break;
            case Shown::RadiusOnly:
                enabled = type == 3 || type == 4;
                break;
            case Shown::ConicalOnly:
                enabled = type == kConical;
                break;
        }
        for (int id : {size.labelId, size.editId, size.unitId}) {
            FindControl<QWidget>(this, id)->setEnabled(enabled);
        }
    }
}

void CRegisterToolDlg::OnMaterialChange() {
    const int selected = Selected();
    if (selected < 0 || m_tools.records[selected].bPreset == 1) {
        return;
    }
    m_tools.records[selected].eMaterial = m_material->currentIndex() == 1 ? kCarbide : 1;
}

// Moves the numbers between the selected record and the edits: to the edits when save is false, to
// the record when it is true. It stops at the first refused value and returns false. Values before
// that one are already stored by then, so a refusal at the fourth size leaves the blade count and
// the first three sizes taken. With no selection there is nothing to check and the result is true.
bool CRegisterToolDlg::Exchange(bool save) {
    const int selected = Selected();
    if (selected < 0) {
        return true;
    }
    ToolProfile& tool = m_tools.records[selected];
    // Reports the bad entry, then puts the focus back with the text selected so that typing
    // replaces it. Moving the focus can make the edit report its end of editing again, which
    // OnEditLeft ignores.
    const auto refuse = [this](int id, unsigned messageId) {
        ShowMessageId(messageId);
        auto* edit = FindControl<QLineEdit>(this, id);
        edit->setFocus();
        edit->selectAll();
        return false;
    };
    auto* flutes = FindControl<QLineEdit>(this, kFluteId);
    if (!save) {
        flutes->setText(QString::number(tool.nFlute));
    } else if (!ParseWhole(flutes->text(), tool.nFlute)) {
        return refuse(kFluteId, kEnterInteger);
    }
    for (const SizeRow& size : kSizeRows) {
        // Works on a copy, so a refused entry does not reach this field of the record. Rows
        // disabled for the tool's type pass through the same checks as the others.
        double value = tool.*size.field;
        auto* edit = FindControl<QLineEdit>(this, size.editId);
        if (size.angle) {
            if (!save) {
                // Fifteen significant digits are as many as a double is sure to carry through from
                // decimal text, so 0.1 shows as "0.1" without trailing noise.
                edit->setText(QString::fromStdString(ctext::Format("%.15g", value)));
            } else if (!ParseDouble(edit->text(), value)) {
                return refuse(size.editId, kEnterNumber);
            }
        } else if (!DdxLength(save, size.editId, value) ||
                   !DdvLength(save, value, size.lower, size.upper)) {
            return false;
        }
        tool.*size.field = value;
    }
    // The user cannot type in this edit, but saving still reads it back. Code that changes the
    // hours in the record must refresh the edit before the next Exchange(true), or the old figure
    // returns.
    auto* hours = FindControl<QLineEdit>(this, kHoursId);
    if (!save) {
        hours->setText(QString::number(tool.dwUsedTimeHour));
    } else if (!ParseWhole(hours->text(), tool.dwUsedTimeHour)) {
        return refuse(kHoursId, kEnterPositiveInteger);
    }
    return true;
}

// Runs the work for an edit that has lost the focus, at most one at a time.
void CRegisterToolDlg::OnEditLeft(const std::function<void(CRegisterToolDlg*)>& work) {
    // A refusal gives the focus back to the edit while the focus is still leaving it; that
    // second leave is the same one.
    if (m_leavingEdit) {
        return;
    }
    m_leavingEdit = true;
    work(this);
    m_leavingEdit = false;
}

// Takes the typed name into the record, the list, the file and the stockers. The checks come
// before any of these changes, and a refusal puts the old name back in the edit.
void CRegisterToolDlg::OnRename() {
    const int selected = Selected();
    if (selected < 0 || m_tools.records[selected].bPreset == 1) {
        return;
    }
    ToolProfile& tool = m_tools.records[selected];
    auto* edit = FindControl<QLineEdit>(this, kNameId);
    if (!NameEdited()) {
        return;
    }
    const std::string name = edit->text().toStdString();
    std::string& path = m_tools.paths[static_cast<std::size_t>(selected)];
    const std::string folder = platform::ParentFolder(path);
    // A new tool has no file yet and so an empty path. Its name changes in memory alone, and
    // NewToolRefusal checks the file name when OK is pressed.
    const std::string newPath = path.empty() ? std::string() : ToolFilePath(folder, name);
    unsigned refusal = 0;
    // The selected index is passed so that the tool's own entry does not count as a duplicate.
    if (m_tools.FindName(name, selected) >= 0) {
        refusal = kNameRegistered;
    } else if (!IsToolFileName(name)) {
        refusal = kForbiddenCharacters;
    } else if (!FitsToolFileName(name)) {
        refusal = kNameTooLong;
    } else if (!newPath.empty() && platform::FileExists(newPath)) {
        // Another file already has the name: it is never replaced.
        refusal = kToolFileExists;
    }
    if (refusal != 0) {
        ShowMessageId(refusal);
        edit->setText(QString::fromStdString(tool.szName));
        Exchange(false);
        return;
    }
    tool.szName = name;
    m_list->SetItem(selected, edit->text(), palette().color(QPalette::Text), kUserToolBitmap);
    if (!path.empty() && std::rename(path.c_str(), newPath.c_str()) == 0) {
        // Stockers that held the tool hold it under its new name.
        if (m_settings) {
            for (StockParam& stocker : m_settings->stockParam) {
                if (stocker.szToolPath == path) {
                    stocker.szToolPath = newPath;
                }
            }
        }
        // Assigned last, because the stockers above are matched against the old path.
        path = newPath;
    }
}

// A name read in another encoding than UTF-8 is shown with replacement characters: only a
// text that differs from what is shown is a new name, so the stored bytes stay as they are.
bool CRegisterToolDlg::NameEdited() const {
    const int selected = Selected();
    return selected >= 0 && FindControl<QLineEdit>(this, kNameId)->text() !=
                                QString::fromStdString(m_tools.records[selected].szName);
}

// Appends a user tool that stays in memory until OK writes it. The loop takes the first free
// number: with " -1" and " -2" in use, the new tool gets " -3".
void CRegisterToolDlg::OnAdd() {
    ToolProfile* tool = m_tools.AppendNew();
    if (!tool) {
        return;
    }
    const int index = m_tools.Size() - 1;
    for (int n = 1;; ++n) {
        const std::string name =
            LoadString(kNewTool).append(QStringLiteral(" -%1").arg(n)).toStdString();
        if (m_tools.FindName(name) < 0) {
            tool->szName = name;
            break;
        }
    }
    tool->bPreset = 0;
    AppendToList(*tool);
    Select(index);
    ShowTool();
}

void CRegisterToolDlg::OnCopy() {
    const int selected = Selected();
    if (selected < 0) {
        return;
    }
    // Taken by value, so the source does not depend on its record staying in place while AppendNew
    // adds another.
    const ToolProfile source = m_tools.records[selected];
    ToolProfile* tool = m_tools.AppendNew();
    if (!tool) {
        return;
    }
    const int index = m_tools.Size() - 1;
    *tool = source;
    const std::string prefix = LoadString(kCopyOf).toStdString();
    std::string name = prefix + source.szName;
    // The prefix is repeated until the name is free, so copying the same tool twice puts it in
    // front twice. The new record already carries the source's name and is left out of the search
    // through its index.
    while (m_tools.FindName(name, index) >= 0) {
        name = prefix + name;
    }
    tool->szName = name;
    // A copy of a standard tool becomes a user tool, which makes it editable and lets OK write it.
    tool->bPreset = 0;
    AppendToList(*tool);
    Select(index);
    ShowTool();
}

void CRegisterToolDlg::OnDelete() {
    const int selected = Selected();
    if (selected < 0) {
        return;
    }
    // This refers to an entry inside m_tools.paths, so it must not be used after RemoveAt below.
    const std::string& path = m_tools.paths[static_cast<std::size_t>(selected)];
    if (m_tools.records[selected].bPreset == 1) {
        return;
    }
    if (!path.empty()) {
        std::remove(path.c_str());
    }
    m_tools.RemoveAt(selected);
    {
        // Taking the item can change the current row, which would run ShowTool in the middle of
        // the removal.
        const QSignalBlocker quiet(m_list);
        delete m_list->takeItem(selected);
    }
    if (m_list->count() > 0) {
        // The tool that moves up into the gap is selected, or the new last one: removing index 4
        // of five tools leaves four and selects index 3.
        Select(std::min(selected, m_list->count() - 1));
    }
    ShowTool();
}

void CRegisterToolDlg::OnReset() {
    CCorvaneApp* app = CCorvaneApp::Get();
    if (!app || app->MessageBoxIdType(kResetTime, platform::kMbYesNo) != platform::kIdYes) {
        return;
    }
    const int selected = Selected();
    if (selected < 0) {
        return;
    }
    m_tools.records[selected].dwUsedTimeHour = 0;
    m_tools.records[selected].dwUsedTimeSecond = 0;
    // The order matters. ShowTool first puts the zero into the hours edit, and Exchange(true) then
    // reads that edit back; the other way round, the old hours would return to the record.
    ShowTool();
    Exchange(true);
}

// A new tool's file is named by the tool, and never replaces another file.
unsigned CRegisterToolDlg::NewToolRefusal(const ToolProfile& tool) const {
    const std::string target = ToolFilePath(m_userToolFolder, tool.szName);
    if (!IsToolFileName(tool.szName)) {
        return kForbiddenCharacters;
    }
    if (!FitsToolFileName(tool.szName)) {
        return kNameTooLong;
    }
    // The list is searched as well as the disk, so a path that belongs to a listed tool is refused
    // even if its file is absent at the moment.
    if (platform::FileExists(target) || m_tools.FindPath(target) >= 0) {
        return kToolFileExists;
    }
    return 0;
}

// Every new tool's name is checked before any file is written, so a refusal leaves the files
// as they were.
bool CRegisterToolDlg::WriteUserTools() {
    for (int i = 0; i < m_tools.Size(); ++i) {
        const ToolProfile& tool = m_tools.records[i];
        if (tool.bPreset == 1 || !m_tools.paths[static_cast<std::size_t>(i)].empty()) {
            continue;
        }
        // Names made by OnCopy reach this point without the file name checks of OnRename, and a
        // repeated prefix can make one too long. The refused tool is selected so that the user
        // sees which name to change.
        if (const unsigned refusal = NewToolRefusal(tool); refusal != 0) {
            Select(i);
            ShowTool();
            ShowMessageId(refusal);
            return false;
        }
    }
    for (int i = 0; i < m_tools.Size(); ++i) {
        const ToolProfile& tool = m_tools.records[i];
        if (tool.bPreset == 1) {
            continue;
        }
        std::string& path = m_tools.paths[static_cast<std::size_t>(i)];
        const std::string target =
            path.empty() ? ToolFilePath(m_userToolFolder, tool.szName) : path;
        if (WriteToolProfile(tool, target)) {
            // Stored at once so that a second OK after a later tool has failed treats this one as
            // having its file. With the path still empty, NewToolRefusal would find the file just
            // written and refuse the name.
            path = target;
            continue;
        }
        Select(i);
        ShowTool();
        ShowMessageText(LoadString(kToolFileNotWritten).arg(QString::fromStdString(target)));
        return false;
    }
    return true;
}

// Empties each stocker path that matches no listed tool, so a deleted tool does not stay assigned.
void CRegisterToolDlg::ClearLostStockerTools() {
    if (!m_settings) {
        return;
    }
    for (StockParam& stocker : m_settings->stockParam) {
        if (m_tools.FindPath(stocker.szToolPath) < 0) {
            stocker.szToolPath.clear();
        }
    }
}

void CRegisterToolDlg::accept() {
    // A name typed and not yet taken (OK reached from the keyboard) is taken first.
    OnRename();
    // The values are checked before anything is written.
    RememberCentre();
    if (!Exchange(true) || !WriteUserTools()) {
        return;
    }
    ClearLostStockerTools();
    EndDialog(platform::kIdOk);
}

// Cancelling does not bring back files already deleted, so the stockers are brought into line here
// as well.
void CRegisterToolDlg::reject() {
    ClearLostStockerTools();
    CMachineDialog::reject();
}
