/*
 * Opens the tool dialogs on real tool files, which the Library constructor writes into two
 * temporary folders before it fills the settings that refer to them. SampleLibrary() builds that
 * library on first use and every window here shares it. The windows get pointers to its records
 * and copies of its folder paths. The window for a missing file works on its own copy of the
 * settings, so the shared record keeps only paths that were written.
 */
#include <QTemporaryDir>

#include "app/JogDialogState.h"
#include "app/ToolProfileFile.h"
#include "dialogs/CAttachToolDlg.h"
#include "dialogs/CMagazineSettingsDlg.h"
#include "dialogs/CRegisterToolDlg.h"
#include "dialogs/CToolDiaOffsetDlg.h"
#include "dialogs/CToolLenOffsetDlg.h"
#include "machine/MachineParam.h"
#include "machine/MachineStatus.h"
#include "tests/gallery/Gallery.h"

// The tool, magazine and tool-offset dialogs without a machine, over a small library: two
// supplied tools and three of the operator's, two of them in stockers.
namespace {

// QTemporaryDir deletes its folder when it is destroyed, so the tool files exist just as long as
// this object does. It has to outlive each dialog that may still read them.
struct Library {
    QTemporaryDir standard;
    QTemporaryDir user;
    std::string ballPath;
    std::string flatPath;
    MachineParam settings;
    MachineStatus status;

    Library() {
        // Written with the default values of ToolProfile; the other profiles set at least a name
        // and a type of their own.
        ToolProfile flat;
        WriteToolProfile(flat, standard.filePath("3mm Straight.tol").toStdString());
        ToolProfile ball;
        ball.szName = "2mm Ball";
        ball.eType = 2;
        WriteToolProfile(ball, standard.filePath("2mm Ball.tol").toStdString());
        ToolProfile mine;
        // One record is written three times. Each later file changes only the name and the type
        // and carries over the other values set here, so the order of assignments and writes
        // decides what each file holds.
        mine.bPreset = 0;
        mine.szName = "6mm Flat long";
        mine.dShankDiameter = mine.dCutDiameter = mine.dNeckDiameter = 6.0;
        mine.dwUsedTimeHour = 12;
        mine.dwUsedTimeSecond = 1800;
        flatPath = user.filePath("6mm Flat long.tol").toStdString();
        WriteToolProfile(mine, flatPath);
        mine.szName = "1mm Ball";
        mine.eType = 2;
        ballPath = user.filePath("1mm Ball.tol").toStdString();
        WriteToolProfile(mine, ballPath);
        mine.szName = "Chamfer 90";
        mine.eType = 21;
        WriteToolProfile(mine, user.filePath("Chamfer 90.tol").toStdString());
        // Indexes 0 and 2 get a tool file and index 1 keeps its default, which leaves it free for
        // the window with the missing file.
        settings.stockParam[0].szToolPath = flatPath;
        settings.stockParam[2].szToolPath = ballPath;
        settings.stockParam[0].nToolDiaComp = 1;
        // Entry 0 gets two values, while entries 1 and 2 set only the length and keep their
        // default for the other.
        settings.toolComp[0] = {6.0, 41.25};
        settings.toolComp[1].dLength = 38.5;
        settings.toolComp[2].dLength = 45.125;
        // Bits 0 and 2 are set, the same indexes as the two stockers given a tool file above. Keep
        // the two in step when a stocker is added.
        status.portWords[4] = 0b0101;
    }
    std::string StandardFolder() const { return standard.path().toStdString(); }
    std::string UserFolder() const { return user.path().toStdString(); }
};

// Created on the first call and kept until the program ends, so a run that opens none of these
// windows writes no files, and the folders stay in place while dialogs use them.
Library& SampleLibrary() {
    static Library library;
    return library;
}

}  // namespace

GALLERY_WINDOW(register_tool,
               {1149, 1151, 1152, 1008, 1153, 1407, 1154, 1155, 1156, 1157, 1428, 1158,
                1159, 1172, 1160, 1161, 1164, 1162, 1163, 1165, 1166, 1167, 1175, 1168,
                1169, 1429, 1170, 1171, 1430, 1173, 1174, 1431, 1176, 1177, 1178, 1179,
                1180, 1181, 1182, 1183, 1421, 1424, 1423, 1,    2}) {
    Library& library = SampleLibrary();
    // The supplied tools' folder comes first and the operator's second; both are plain strings, so
    // swapping them would still compile.
    return std::make_unique<CRegisterToolDlg>(
        &library.settings, nullptr, ToolFolders{library.StandardFolder(), library.UserFolder()});
}

GALLERY_WINDOW(magazine_settings,
               {1104, 1105, 1106, 1107, 1387, 1388, 1389, 1390, 1416, 1417, 1418, 1419, 1399,
                1400, 1401, 1402, 1403, 1404, 1405, 1406, 1415, 1378, 1379, 1380, 1395, 1396,
                1397, 1398, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1414, 1095, 1096, 1383,
                1384, 1385, 1386, 1381, 1382, 1391, 1392, 1393, 1394, 1,    2}) {
    Library& library = SampleLibrary();
    return std::make_unique<CMagazineSettingsDlg>(&library.settings, &library.status, nullptr,
                                                  library.UserFolder());
}

GALLERY_WINDOW(attach_tool, {1132, 1133, 1407, 1136, 1246, 1239, 1408, 1409, 1410, 1411, 1134, 1}) {
    // Static because the dialog is handed its address and is used after this body has returned.
    static JogDialogState jogState;
    // Index 2 is the stocker that holds the 1mm Ball file.
    jogState.stockerIndex = 2;
    Library& library = SampleLibrary();
    return std::make_unique<CAttachToolDlg>(&library.settings, nullptr, &library.status, &jogState,
                                            nullptr, library.UserFolder());
}

// A stocker whose tool file has gone since it was chosen.
GALLERY_WINDOW(attach_tool_missing,
               {1132, 1133, 1407, 1136, 1246, 1239, 1408, 1409, 1410, 1411, 1134, 1}) {
    static JogDialogState jogState;
    jogState.stockerIndex = 1;
    Library& library = SampleLibrary();
    // A copy, so that the path set below does not reach the other windows through the shared
    // library. It is static for the dialog's pointer, and is therefore taken only the first time
    // this body runs.
    static MachineParam settings = library.settings;
    // The folder exists but the Library constructor writes no file of this name, so the path leads
    // to nothing. Index 1 matches the stockerIndex chosen above.
    settings.stockParam[1].szToolPath = library.UserFolder() + "/3mm Square End Mill long.tol";
    return std::make_unique<CAttachToolDlg>(&settings, nullptr, &library.status, &jogState, nullptr,
                                            library.UserFolder());
}

GALLERY_WINDOW(tool_diameter_offset, {1095, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1152,
                                      1153, 1155, 1156, 1154, 1157, 1158, 1159, 1, 2}) {
    return std::make_unique<CToolDiaOffsetDlg>(&SampleLibrary().settings, nullptr);
}

GALLERY_WINDOW(tool_length_offset, {1095, 1136, 1137, 1138, 1139, 1152, 1153, 1155, 1156, 1, 2}) {
    return std::make_unique<CToolLenOffsetDlg>(&SampleLibrary().settings, nullptr, nullptr);
}
