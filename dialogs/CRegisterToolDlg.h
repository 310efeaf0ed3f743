#pragma once

#include <array>
#include <functional>
#include <string>

#include "controls/CUiHelper.h"
#include "dialogs/CMachineDialog.h"
#include "dialogs/ToolFileList.h"

class CIconListBox;
class QGridLayout;
class QGroupBox;
class QLayout;
class QComboBox;
class QLineEdit;
class QStackedWidget;

// The tool library: every tool file of the standard and of the machine's user tool folder,
// listed with the selected tool's type, material and sizes. User tools are added, copied,
// renamed, deleted and edited; standard tools are shown read-only. Renames and deletions act
// on the files at once, OK writes every user tool.
class CRegisterToolDlg final : public CMachineDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 151;
    static constexpr int kListId = 1149;
    static constexpr int kAddId = 1151;
    static constexpr int kCopyId = 1152;
    static constexpr int kDeleteId = 1008;
    static constexpr int kPictureId = 1153;
    static constexpr int kNameLabelId = 1407;
    static constexpr int kNameId = 1154;
    static constexpr int kTypeId = 1155;
    static constexpr int kMaterialId = 1156;
    static constexpr int kFluteId = 1157;
    static constexpr int kHoursId = 1421;
    static constexpr int kClockPictureId = 1424;
    static constexpr int kResetId = 1423;

    // One row of a size: label, edit and unit label, with the record's field.
    enum class Shown { Always, NotConical, RadiusOnly, ConicalOnly };
    struct SizeRow {
        int labelId;
        int editId;
        int unitId;
        double ToolProfile::*field;
        bool angle;
        double lower;  // millimetres; lengths only
        double upper;
        Shown shown;
    };
    static const std::array<SizeRow, 10> kSizeRows;

    // The tools are read from the folders and new tools written to the user folder.
    CRegisterToolDlg(MachineParam* settings, MachineStatus* status,
                     ToolFolders folders = AppToolFolders(), QWidget* parent = nullptr);
    ~CRegisterToolDlg() override;

    void accept() override;
    void reject() override;

    const ToolFileList& Tools() const { return m_tools; }

protected:
    void OnInitDialog() override;
    bool Exchange(bool save) override;

private:
    QLayout* BuildToolList();
    // The group box of the selected tool: its picture, name, type, material, sizes and time.
    QGroupBox* BuildSpecifications();
    // The rows of type, material, blades and the sizes from the row; the row after them.
    int AddFieldRows(QGridLayout* fields, int row);
    void AddTimeRow(QGridLayout* fields, int row);
    void ConnectControls();
    void LoadTools();
    void FillList();
    int Selected() const;
    void Select(int index);
    void ShowTool();
    void OnTypeChange();
    void OnMaterialChange();
    void EnableByType(int type);
    void OnEditLeft(const std::function<void(CRegisterToolDlg*)>& work);
    void OnRename();
    // Whether the name edit holds another name than the selected tool's.
    bool NameEdited() const;
    void OnAdd();
    void OnCopy();
    void OnDelete();
    void OnReset();
    // The message that refuses a new tool's file name, or 0.
    unsigned NewToolRefusal(const ToolProfile& tool) const;
    bool WriteUserTools();
    void ClearLostStockerTools();
    void AppendToList(const ToolProfile& tool);

    const std::string m_toolFolder;
    const std::string m_userToolFolder;
    ToolFileList m_tools;
    CUiHelper m_helper;
    CIconListBox* m_list;
    QComboBox* m_type;
    QComboBox* m_material;
    QLineEdit* m_typeCover;
    QLineEdit* m_materialCover;
    QStackedWidget* m_typeStack;
    QStackedWidget* m_materialStack;
    bool m_leavingEdit = false;
};
