/*
 * Drives the service-mode, EEPROM and application-data dialogs as an operator would, and checks
 * what they show, write to files and send to an emulated machine. The machine tests prepare the
 * emulator directly, click through the dialog, then compare the emulator's memory and request
 * records with the expected bytes. Answers to message boxes and file dialogs are queued on the
 * operator object before the click that needs them, because the dialog consumes them while the
 * click is handled. The application-data tests use no machine; they work on folders, environment
 * variables and a desktop opener redirected into a temporary tree.
 */
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/MachineParamFile.h"
#include "dialogs/CAppDataDlg.h"
#include "dialogs/CEepromDlg.h"
#include "dialogs/CServiceModeDlg.h"
#include "dialogs/ServiceTexts.h"
#include "machine/MachineStatus.h"
#include "platform/ControlMap.h"
#include "platform/DesktopOpener.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"
#include "platform/WindowPlacement.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/dialogs/UrlRecorder.h"
#include "tests/machine/MachineTestSupport.h"

using platform::FindControl;
using platform::kIdCancel;
using platform::kIdOk;
using platform::LoadString;

namespace {

// Equals the end of the last block: the block at 564 runs for 24 bytes, to 588.
constexpr std::size_t kImageSize = 588;
// Eight entries of five 4-byte words take 160 bytes, and the position word after them brings the
// log to 164.
constexpr std::size_t kLogSize = 164;
constexpr int kReadErrorLog = 64;
constexpr int kClearErrorLog = 65;
// Runs parallel to kBlockOffsets: request kImageWrites[b] carries the block that starts at
// kBlockOffsets[b], so 42 carries bytes 0 to 151 and 44 carries bytes 152 to 319. The two arrays
// must keep the same order and length.
constexpr std::array<int, 5> kImageWrites = {42, 44, 46, 48, 71};
constexpr std::array<std::size_t, 5> kBlockOffsets = {0, 152, 320, 504, 564};

// Fills from the last byte back to the first, shifting the value down by 8 bits each time, so
// 0xFFFE with size 2 becomes FF FE. Bits above the given size are dropped. The index is not
// checked, so offset plus size must stay within the vector.
void PutBigEndian(Bytes& bytes, std::size_t offset, std::uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i, value >>= 8) {
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
    }
}

QString Cell(QWidget* dialog, int listId, int row, int column) {
    // A table position that was never given an item returns null, which is read here as empty
    // text.
    const QTableWidgetItem* item = FindControl<QTableWidget>(dialog, listId)->item(row, column);
    return item ? item->text() : QString();
}

QStringList Row(QWidget* dialog, int row) {
    QStringList texts;
    // Column 0 holds the entry number, so the five words start at column 1.
    for (int c = 1; c < 6; ++c) {
        texts << Cell(dialog, CServiceModeDlg::kErrorListId, row, c);
    }
    return texts;
}

// The value shown beside the first row of the name in the list.
QString Shown(QWidget* dialog, int listId, const QString& name) {
    auto* list = FindControl<QTableWidget>(dialog, listId);
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->item(r, 0)->text() == name) {
            return list->item(r, 1)->text();
        }
    }
    // A text no field is expected to show, so a missing row fails the comparison visibly instead
    // of passing for an empty value.
    return QStringLiteral("<no row>");
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that must
// tell them apart needs a second check.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Bytes ToBytes(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

// The service dialogs over the real machine on the emulator, with a scripted operator and a
// folder for the files they write.
class ServiceDialogTest : public EmulatorMachineTest {
protected:
    void SetUp() override {
        EmulatorMachineTest::SetUp();
        ASSERT_TRUE(m_files.IsValid());
    }

    // Has to run before the first ServiceDialog() call, since the dialog reads the log as it is
    // brought up. Entries not given stay zero, and more than eight would run into the position
    // word at offset 160.
    void SetErrorLog(const std::vector<std::array<std::uint32_t, 5>>& entries,
                     std::uint32_t position = 0) {
        Bytes log(kLogSize, 0);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            for (std::size_t w = 0; w < 5; ++w) {
                // Word w of entry k lies at (k * 5 + w) * 4; the second word of the second entry
                // is at (5 + 1) * 4 = 24.
                PutBigEndian(log, (k * 5 + w) * 4, entries[k][w], 4);
            }
        }
        PutBigEndian(log, 160, position, 4);
        ASSERT_EQ(kt316emu_set_error_log(Printer(), log.data()), 1);
    }
    // Reads the emulator's memory directly and not through the machine object, so the result shows
    // what has really arrived there. The emulator fills the buffer through a bare pointer, which
    // is why it is given its full size first.
    Bytes MachineImage() const {
        Bytes image(kImageSize);
        kt316emu_get_param_image(Printer(), image.data());
        return image;
    }
    std::vector<QString> Texts() const { return m_operator.Texts(); }

    // Creates and shows the dialog on the first call and returns that same one afterwards, which
    // lets a test prepare the emulator before the dialog first talks to it.
    CServiceModeDlg& ServiceDialog() {
        if (!m_service) {
            m_service.emplace(&m_profile, &m_settings, &m_status, &m_machine);
            m_service->show();
        }
        return *m_service;
    }

    DialogOperator m_operator;
    JobFolder m_files;
    // Declared after the operator and the folder, so the dialog is destroyed before them; the
    // inherited objects whose addresses it receives outlive it as well.
    std::optional<CServiceModeDlg> m_service;
};

// The entry column and the five word columns share the list's client width, so the last word
// column, S1, is shown whole and holds eight hexadecimal digits.
TEST_F(ServiceDialogTest, EveryColumnOfTheErrorLogLiesInsideTheList) {
    SetErrorLog({{4, 0, 16, 0, 32}});
    CServiceModeDlg& dialog = ServiceDialog();
    auto* list = FindControl<QTableWidget>(&dialog, CServiceModeDlg::kErrorListId);
    // The raw view is chosen before measuring because its words are eight digits long, while the
    // masked view shows at most two digits.
    QTest::mouseClick(FindControl<QRadioButton>(&dialog, CServiceModeDlg::kRawHexId),
                      Qt::LeftButton);
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        columns += list->columnWidth(c);
    }
    EXPECT_LE(columns, list->viewport()->width());
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, so it can only
    // be called here through the base class pointer.
    const QAbstractItemView* view = list;
    EXPECT_LE(view->sizeHintForColumn(list->columnCount() - 1),
              list->columnWidth(list->columnCount() - 1));
}

TEST_F(ServiceDialogTest, ErrorLogShowsBitNumbersAndRawWordsOfOneRead) {
    // The first entry has one bit set in three of its words. The second puts bits on both sides of
    // each mask, so a mask that is one bit too wide or too narrow changes a cell.
    SetErrorLog({{4, 0, 16, 0, 32}, {1, 0x80000000u, 0x18000, 0x8001, 0x000F}});
    CServiceModeDlg& dialog = ServiceDialog();
    EXPECT_TRUE(FindControl<QRadioButton>(&dialog, CServiceModeDlg::kMaskedDecimalId)->isChecked());
    ASSERT_EQ(FindControl<QTableWidget>(&dialog, CServiceModeDlg::kErrorListId)->rowCount(), 8);
    // The masked view shows the number of the set bit counted from 1, and 0 when none is left: 4
    // is bit 2 and shows 3, 16 is bit 4 and shows 5, 32 is bit 5 and shows 6.
    EXPECT_EQ(Row(&dialog, 0), QStringList({"3", "0", "5", "0", "6"}));
    // Bit 0 of FATAL, bit 15 and above of XY and ZA, and the low four bits of S1 are masked.
    EXPECT_EQ(Row(&dialog, 1), QStringList({"0", "32", "0", "1", "0"}));
    EXPECT_EQ(Row(&dialog, 7), QStringList({"0", "0", "0", "0", "0"}));
    // Entries are numbered from 1 in column 0, so the last of the eight rows shows 8.
    EXPECT_EQ(Cell(&dialog, CServiceModeDlg::kErrorListId, 7, 0), "8");

    QTest::mouseClick(FindControl<QRadioButton>(&dialog, CServiceModeDlg::kRawHexId),
                      Qt::LeftButton);
    EXPECT_EQ(Row(&dialog, 0),
              QStringList({"00000004", "00000000", "00000010", "00000000", "00000020"}));
    EXPECT_EQ(Row(&dialog, 1),
              QStringList({"00000001", "80000000", "00018000", "00008001", "0000000f"}));
    EXPECT_EQ(Row(&dialog, 5),
              QStringList({"00000000", "00000000", "00000000", "00000000", "00000000"}));
    // Switching the view formats the words already held. A second read could bring a different
    // log, and the two views would no longer describe the same one.
    EXPECT_EQ(CountRequests(kReadErrorLog), 1);
}

TEST_F(ServiceDialogTest, SavedErrorLogHoldsTheLinesAsShown) {
    struct Case {
        bool rawHex;
        const char* firstLine;
    };
    const Case cases[] = {
        {false, "1: FATAL[3], ERROR[0], XY[5], ZA[0], S1[6]\r\n"},
        {true, "1: FATAL[00000004], ERROR[00000000], XY[00000010], ZA[00000000], S1[00000020]\r\n"},
    };
    SetErrorLog({{4, 0, 16, 0, 32}});
    CServiceModeDlg& dialog = ServiceDialog();
    for (const Case& c : cases) {
        const int id = c.rawHex ? CServiceModeDlg::kRawHexId : CServiceModeDlg::kMaskedDecimalId;
        QTest::mouseClick(FindControl<QRadioButton>(&dialog, id), Qt::LeftButton);
        const QString path = m_files.Path(c.rawHex ? "raw.txt" : "masked.txt");
        // The path is queued before the click, because the click opens the file dialog and returns
        // only after the save has ended.
        m_operator.files.answers.push_back(path);
        ClickButton(&dialog, CServiceModeDlg::kSaveErrorLogId);

        const QString empty = c.rawHex ? "00000000" : "0";
        QByteArray expected = c.firstLine;
        // Empty entries are written too, so the file has eight lines whatever the log holds. The
        // first arg call replaces %1 with the entry number, and the second replaces all five %2
        // marks with the same zero text.
        for (int k = 2; k <= 8; ++k) {
            expected += QStringLiteral("%1: FATAL[%2], ERROR[%2], XY[%2], ZA[%2], S1[%2]\r\n")
                            .arg(k)
                            .arg(empty)
                            .toLatin1();
        }
        EXPECT_EQ(FileBytes(path), expected) << c.rawHex;
        EXPECT_EQ(Texts().back(), LoadString(service_ids::kSaveCompleted));
    }
}

// An answer of nullopt stands for a cancelled file dialog and must pass without a message, while a
// path in a folder that does not exist must be reported. The size check after the second click
// proves that only the second attempt spoke.
TEST_F(ServiceDialogTest, ErrorLogSaveThatCannotBeMadeOrIsCancelledWritesNothing) {
    CServiceModeDlg& dialog = ServiceDialog();
    m_operator.files.answers.push_back(std::nullopt);
    ClickButton(&dialog, CServiceModeDlg::kSaveErrorLogId);
    EXPECT_TRUE(Texts().empty());

    const QString path = m_files.Path("missing folder/log.txt");
    m_operator.files.answers.push_back(path);
    ClickButton(&dialog, CServiceModeDlg::kSaveErrorLogId);
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts().back(), LoadString(service_ids::kUnableToSave));
}

TEST_F(ServiceDialogTest, ClearErrorLogAsksThenClearsTheMachineAndShowsTheLogAgain) {
    SetErrorLog({{4, 0, 16, 0, 32}});
    CServiceModeDlg& dialog = ServiceDialog();
    // Cancelling must leave both the machine and the list as they were: no clear request is sent
    // and the first row keeps its numbers.
    m_operator.boxes.answers.push_back(kIdCancel);
    ClickButton(&dialog, CServiceModeDlg::kClearErrorLogId);
    EXPECT_EQ(CountRequests(kClearErrorLog), 0);
    EXPECT_EQ(Row(&dialog, 0), QStringList({"3", "0", "5", "0", "6"}));

    m_operator.boxes.answers.push_back(kIdOk);
    ClickButton(&dialog, CServiceModeDlg::kClearErrorLogId);
    EXPECT_EQ(CountRequests(kClearErrorLog), 1);
    // Starts filled with 0xFF so that a fetch which wrote nothing could not pass for a cleared
    // log.
    Bytes log(kLogSize, 0xFF);
    kt316emu_get_error_log(Printer(), log.data());
    EXPECT_EQ(log, Bytes(kLogSize, 0));
    // One read came from bringing up the dialog and the second follows the clear, so the zeros
    // shown next come from the machine and not from blanking the list.
    EXPECT_EQ(CountRequests(kReadErrorLog), 2);
    EXPECT_EQ(Row(&dialog, 0), QStringList({"0", "0", "0", "0", "0"}));
    // One box for each click, both of them the question; a successful clear adds no message of its
    // own.
    ASSERT_EQ(m_operator.boxes.shown.size(), 2u);
    EXPECT_EQ(m_operator.boxes.shown[0].type, platform::kMbOkCancel | platform::kMbIconExclamation);
}

TEST_F(ServiceDialogTest, PortBoxesFollowTheStatusPollOnEveryTick) {
    CServiceModeDlg& dialog = ServiceDialog();
    EXPECT_TRUE(dialog.Polling());
    // Two rounds show that a later tick replaces the earlier text. Port 8 gets the value plus one
    // so that mixed-up ports are noticed: 42 shows as 0x0000002a in port 2 and 43 as 0x0000002b in
    // port 8.
    for (const std::uint16_t value : {std::uint16_t{42}, std::uint16_t{0xBEEF}}) {
        ASSERT_EQ(kt316emu_set_port_word(Printer(), 2, value), 1);
        ASSERT_EQ(kt316emu_set_port_word(Printer(), 8, static_cast<std::uint16_t>(value + 1)), 1);
        // The poll has to come before the tick, which shows the words that the latest poll
        // brought.
        Poll();
        dialog.OnTimer(CServiceModeDlg::kTimerId);
        EXPECT_EQ(FindControl<QLineEdit>(&dialog, CServiceModeDlg::kFirstPortId + 2)->text(),
                  QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0')));
        EXPECT_EQ(FindControl<QLineEdit>(&dialog, CServiceModeDlg::kFirstPortId + 8)->text(),
                  QStringLiteral("0x%1").arg(value + 1, 8, 16, QLatin1Char('0')));
    }
    // Port 0 was never set by the test, so it must still show the emulator's default after both
    // rounds.
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, CServiceModeDlg::kFirstPortId)->text(),
              QStringLiteral("0x%1").arg(KT316EMU_DEFAULT_PORT0, 8, 16, QLatin1Char('0')));
}

TEST_F(ServiceDialogTest, MachineErrorClosesTheOpenSubDialogAndTheServiceDialog) {
    CServiceModeDlg& dialog = ServiceDialog();
    bool subDialogOpen = false;
    // The outer timer fires once exec below is running its event loop. It queues the inner timer
    // before clicking, because the click blocks in the sub-dialog's own loop; the inner timer then
    // runs inside that loop. Queued after the click, it would wait for a sub-dialog that nothing
    // closes.
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            // Noted here because the sub-dialog is already gone when exec returns and the checks
            // below run.
            subDialogOpen = dialog.OpenSubDialog() != nullptr;
            m_status.stateFlags[kErrorFlag] = 1;
            dialog.OnTimer(CServiceModeDlg::kTimerId);
        });
        ClickButton(&dialog, CServiceModeDlg::kAppDataId);
    });
    EXPECT_EQ(dialog.exec(), kIdCancel);
    EXPECT_TRUE(subDialogOpen);
    EXPECT_EQ(dialog.OpenSubDialog(), nullptr);
    EXPECT_FALSE(dialog.Polling());
}

TEST_F(ServiceDialogTest, EepromIsNotOpenedWhenTheImageCannotBeRead) {
    CServiceModeDlg& dialog = ServiceDialog();
    // The fault is set only after the service dialog is up, so it strikes the image read behind
    // the EEPROM button. That failure must end in a message with no sub-dialog left open.
    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_REPLY_FAILS, 43), 1);
    ClickButton(&dialog, CServiceModeDlg::kEepromId);
    EXPECT_EQ(dialog.OpenSubDialog(), nullptr);
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), LoadString(service_ids::kImageNotRead));
    kt316emu_clear_faults(Printer());
}

// The EEPROM dialog over an image read from the emulated machine as the service dialog reads
// it.
class EepromDialogTest : public ServiceDialogTest {
protected:
    // Patches chosen fields into the image the emulator starts with, stores it there, and reads it
    // back through the machine object. The values sit at the edges of their types, so a wrong
    // sign, width or offset shows up in the lists.
    void SetUp() override {
        ServiceDialogTest::SetUp();
        m_original = MachineImage();
        PutBigEndian(m_original, 0, static_cast<std::uint32_t>(-5), 4);       // Calib.cx
        // Bits 31 and 29 are set and 30 and 28 are clear, which the lists must show as 1, 0, 1, 0
        // for UvwRecordX, Y, Z and A.
        PutBigEndian(m_original, 132, 0xA0000000u, 4);                        // bits 31, 29
        m_original[112] = 'A', m_original[113] = 'B', m_original[114] = 'C';  // FactStr
        // The same byte 0xFF is used for an unsigned field here and a signed one in RadIndex[0]
        // below; the lists must show 255 for the first and -1 for the second.
        PutBigEndian(m_original, 144, 0xFF, 1);                               // XmotorReset
        // As a signed 16-bit number 0xFFFE is -2; read as unsigned it would show 65534.
        PutBigEndian(m_original, 152 + 160, 0xFFFE, 2);                       // Z0Thick
        PutBigEndian(m_original, 152 + 164, 0x48000000u, 4);                  // bits 30, 27
        PutBigEndian(m_original, 320 + 180, 77, 4);                           // ExtendX
        PutBigEndian(m_original, 504 + 32, 0xFF, 1);                          // RadIndex[0]
        PutBigEndian(m_original, 504 + 54, 0x8000, 2);                        // ToolRad[7]
        PutBigEndian(m_original, 564 + 4, 123456, 4);                         // SpindleTripMtr
        // The lowest signed 32-bit number, -2147483648, has eleven characters and is the longest
        // text such a field can show, so the width tests rely on it.
        PutBigEndian(m_original, 152, 0x80000000u, 4);                        // USR3 Calib.cx
        ASSERT_EQ(kt316emu_set_param_image(Printer(), m_original.data()), 1);
        int size = 0;
        ASSERT_EQ(m_machine.TransferParamImage(m_image.data(), size, 0), 1);
        ASSERT_EQ(size, static_cast<int>(kImageSize));
        m_dialog.emplace(&m_machine, m_image.data(), size);
        m_dialog->show();
        // Forgets the requests made while reading the image, so the tests count and inspect only
        // what their own clicks cause.
        kt316emu_clear_records();
    }

    std::array<std::uint8_t, kImageSize + 1> m_image{};
    Bytes m_original;
    // Declared after the image buffer whose address it is given, so the dialog is destroyed first.
    std::optional<CEepromDlg> m_dialog;
};

TEST_F(EepromDialogTest, ListsShowTheNamedFieldsOfEachBlock) {
    struct Case {
        int list;
        const char* name;
        const char* value;
    };
    // Field names repeat between blocks, Calib.cx for one, so each case names its list as well.
    // UsbStr is not patched by SetUp; its text comes from the emulator's starting image.
    const Case cases[] = {
        {1486, "Calib.cx", "-5"},       {1486, "UvwRecordX", "1"},
        {1486, "UvwRecordY", "0"},      {1486, "UvwRecordZ", "1"},
        {1486, "UvwRecordA", "0"},      {1486, "FactStr", "ABC"},
        {1486, "XmotorReset", "255"},   {1487, "UsbStr", "C"},
        {1487, "Z0Thick", "-2"},        {1487, "Command1um", "0"},
        {1487, "ClipPause", "1"},       {1487, "KillSpindle", "1"},
        {1488, "ExtendX", "77"},        {1489, "RadIndex[0]", "-1"},
        {1489, "ToolRad[7]", "-32768"}, {1490, "SpindleTripMtr", "123456"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(&*m_dialog, c.list, c.name), c.value) << c.name;
    }
    // The row counts catch a field that was dropped or added, which the selected names above would
    // not reveal.
    const int rows[] = {44, 44, 37, 25, 6};
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(FindControl<QTableWidget>(&*m_dialog, CEepromDlg::kListIds[b])->rowCount(),
                  rows[b]);
    }
}

// On a screen that holds the five lists side by side at the width they ask for (the wide
// screen's run of this test).
TEST_F(EepromDialogTest, EveryNameAndValueIsShownWhole) {
    if (platform::AvailableAreaAt(m_dialog->geometry().center()).width() < 1600) {
        GTEST_SKIP() << "run on the wide screen";
    }
    EXPECT_EQ(Shown(&*m_dialog, 1487, "Calib.cx"), "-2147483648");
    for (const int id : CEepromDlg::kListIds) {
        auto* list = FindControl<QTableWidget>(&*m_dialog, id);
        // The two columns lie inside the list's client area, which has no horizontal scrolling.
        EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width()) << id;
        // Every list's value column holds the widest number a field holds.
        const int widest = list->rowCount();
        list->insertRow(widest);
        list->setItem(widest, 1, new QTableWidgetItem(QStringLiteral("-2147483648")));
        // The width the list itself asks for to show every cell of the column whole.
        const QAbstractItemView* view = list;
        for (int column = 0; column < 2; ++column) {
            EXPECT_LE(view->sizeHintForColumn(column), list->columnWidth(column))
                << id << " column " << column;
        }
    }
}

// On a screen narrower than the lists ask for, they share its width: the dialog fits and every
// cell keeps its whole text in its tooltip.
TEST_F(EepromDialogTest, OnANarrowScreenTheListsShareItsWidth) {
    const QRect area = platform::AvailableAreaAt(m_dialog->geometry().center());
    EXPECT_LE(m_dialog->frameGeometry().width(), area.width());
    auto* list = FindControl<QTableWidget>(&*m_dialog, 1487);
    ASSERT_GT(list->rowCount(), 0);
    EXPECT_EQ(list->item(0, 1)->toolTip(), "-2147483648");
    EXPECT_EQ(list->item(0, 0)->toolTip(), "Calib.cx");
}

// Follows one image from machine to file, from another file to the lists, and from there to the
// machine. Opening a file must change only what the dialog shows; the machine keeps its old image
// until the put is confirmed.
TEST_F(EepromDialogTest, SavedImageOpensBackAndPutWritesExactlyIt) {
    const QString saved = m_files.Path("image.bin");
    m_operator.files.answers.push_back(saved);
    ClickButton(&*m_dialog, CEepromDlg::kGetParameterId);
    EXPECT_EQ(ToBytes(FileBytes(saved)), m_original);
    EXPECT_EQ(Texts().back(), LoadString(service_ids::kImageSaved));

    Bytes changed = m_original;
    PutBigEndian(changed, 0, 1234, 4);
    // Offset 584 holds the last four bytes of the image, so this change is lost if the final block
    // is cut short anywhere on the way.
    PutBigEndian(changed, 564 + 20, 99, 4);
    const QString path = m_files.Write("changed.bin", std::string(changed.begin(), changed.end()));
    m_operator.files.answers.push_back(path);
    ClickButton(&*m_dialog, CEepromDlg::kFileOpenId);
    EXPECT_EQ(Shown(&*m_dialog, 1486, "Calib.cx"), "1234");
    EXPECT_EQ(Shown(&*m_dialog, 1490, "_pad4"), "99");
    EXPECT_EQ(MachineImage(), m_original);

    m_operator.boxes.answers.push_back(kIdOk);
    ClickButton(&*m_dialog, CEepromDlg::kPutParameterId);
    EXPECT_EQ(MachineImage(), changed);
    for (std::size_t b = 0; b < kImageWrites.size(); ++b) {
        const Bytes payload = LastPayload(kImageWrites[b]);
        // A block ends where the next one starts and the last ends with the image, giving lengths
        // of 152, 168, 184, 60 and 24 bytes, 588 in total.
        const std::size_t end = b + 1 < kBlockOffsets.size() ? kBlockOffsets[b + 1] : kImageSize;
        EXPECT_EQ(payload, Bytes(changed.begin() + static_cast<long>(kBlockOffsets[b]),
                                 changed.begin() + static_cast<long>(end)))
            << kImageWrites[b];
    }
    EXPECT_EQ(Texts().back(), LoadString(service_ids::kEepromUpdated));
}

TEST_F(EepromDialogTest, FileThatIsNotAWholeImageLeavesTheImageAndThePut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("fifo");
    // Opening a fifo for reading normally blocks until a writer appears, and none does here, so a
    // dialog that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // One byte longer than an image; leaving off the last two gives 587, so the files miss the
    // right size by one byte on either side. The filling 0x11 would turn Calib.cx into another
    // number if any of it reached the image.
    const Bytes other(kImageSize + 1, 0x11);
    struct Case {
        const char* what;
        QString path;
        unsigned message;
    };
    const Case cases[] = {
        {"truncated", m_files.Write("short.bin", std::string(other.begin(), other.end() - 2)),
         service_ids::kNotAnImage},
        {"oversized", m_files.Write("long.bin", std::string(other.begin(), other.end())),
         service_ids::kNotAnImage},
        {"empty", m_files.Write("empty.bin", std::string()), service_ids::kNotAnImage},
        {"fifo", fifo, service_ids::kNotAnImage},
        {"device", QStringLiteral("/dev/zero"), service_ids::kNotAnImage},
        {"folder", dir.path(), service_ids::kNotAnImage},
        {"missing", dir.filePath("missing.bin"), service_ids::kUnableToRead},
    };
    for (const Case& c : cases) {
        m_operator.files.answers.push_back(c.path);
        ClickButton(&*m_dialog, CEepromDlg::kFileOpenId);
        EXPECT_EQ(Texts().back(), LoadString(c.message)) << c.what;
        EXPECT_EQ(Shown(&*m_dialog, 1486, "Calib.cx"), "-5") << c.what;
    }
    m_operator.boxes.answers.push_back(kIdOk);
    ClickButton(&*m_dialog, CEepromDlg::kPutParameterId);
    EXPECT_EQ(MachineImage(), m_original);
    // The emulator held the original image before the put, so the comparison above would also pass
    // if nothing had been sent. The recorded payload proves that the first block was written.
    EXPECT_EQ(LastPayload(42), Bytes(m_original.begin(), m_original.begin() + 152));
}

// Cancelling the question must send no write request and add no further message. With the unplug
// fault set, a confirmed put must end with the message that the image was not written.
TEST_F(EepromDialogTest, PutReportsWhatTheMachineDid) {
    m_operator.boxes.answers.push_back(kIdCancel);
    ClickButton(&*m_dialog, CEepromDlg::kPutParameterId);
    EXPECT_EQ(CountRequests(42), 0);
    EXPECT_EQ(Texts().size(), 1u);

    ASSERT_EQ(kt316emu_set_fault(Printer(), KT316EMU_FAULT_UNPLUG_AT_CALL, 1), 1);
    m_operator.boxes.answers.push_back(kIdOk);
    ClickButton(&*m_dialog, CEepromDlg::kPutParameterId);
    EXPECT_EQ(Texts().back(), LoadString(service_ids::kImageNotWritten));
    kt316emu_clear_faults(Printer());
}

// The application-data dialog over the application's folders in a temporary tree, with the
// trash and the file manager inside it.
class AppDataDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // Remembers an unset variable as nullopt, apart from one set to an empty string, so
            // that TearDown can restore either state. This must happen before the setenv calls
            // below overwrite the values.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", QFile::encodeName(m_root.path()).constData(), 1);
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("share")));
        // The desktop trash lies under XDG_DATA_HOME, so trashed folders land in share/Trash
        // inside the temporary tree and the user's own trash stays untouched.
        setenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath("share")).constData(), 1);
        // These folders belong to the application object shared by the tests, so they are pointed
        // at this test's tree before the dialog that shows them is created.
        CAppFolders& folders = CCorvaneApp::Get()->Folders();
        ASSERT_TRUE(folders.SetupFolders(m_root.filePath("bin/corvane").toStdString(),
                                         m_root.filePath("data").toStdString()));
        CProcessLog log;
        ASSERT_TRUE(folders.CreateIndividualFolder(3, log));
        m_settings.szMachineName = "KT-316 test";
        m_settings.nATC = 1;
        m_dialog.emplace(&m_settings);
        m_dialog->show();
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            // Environment variables belong to the whole process and would carry over into later
            // tests. One that did not exist before is removed again, not set to an empty string.
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }
    QString Folder(int row) const {
        return FindControl<QLineEdit>(&*m_dialog, CAppDataDlg::kFolderIds[row])->text();
    }

    DialogOperator m_operator;
    // Deletes the tree when it is destroyed. The dialog is declared later and so goes first, while
    // its folders still exist.
    QTemporaryDir m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    MachineParam m_settings;
    std::optional<CAppDataDlg> m_dialog;
};

TEST_F(AppDataDialogTest, ShowsTheThreeFolders) {
    const CAppFolders& folders = CCorvaneApp::Get()->Folders();
    EXPECT_EQ(Folder(0).toStdString(), folders.GetMachineDataFolder());
    EXPECT_EQ(Folder(1).toStdString(), folders.GetDataFolder());
    EXPECT_EQ(Folder(2).toStdString(), folders.GetProcessLogFolder());
    // Without this check the comparisons above would also pass if both sides were empty.
    EXPECT_FALSE(Folder(0).isEmpty());
}

// Each folder field shows its path from the start, and whole unless the dialog has reached the
// width of the screen; the dialog never grows beyond it. CTest runs this on the offscreen
// platform's small screen and again on a wide one (WideScreen.json).
TEST_F(AppDataDialogTest, FolderFieldsShowTheirPathsFromTheStart) {
    const QString typical = QStringLiteral("home/operator/.local/share");
    const QString deep = QStringLiteral(
        "home/operator/Machining/Projects/Customer orders/2024/"
        "Spindle housings and brackets/settings/.local/share");
    // A short, an ordinary and a very long path; the last is meant to press the dialog against the
    // screen width, where a field may cut off the end of its text.
    for (const QString& dataHome : {QStringLiteral("d"), typical, deep}) {
        CAppFolders& folders = CCorvaneApp::Get()->Folders();
        ASSERT_TRUE(folders.SetupFolders(m_root.filePath("bin/corvane").toStdString(),
                                         m_root.filePath(dataHome).toStdString()));
        CProcessLog log;
        ASSERT_TRUE(folders.CreateIndividualFolder(3, log));
        // Builds a new dialog for each path, because the folders have changed since the previous
        // one was made.
        m_dialog.emplace(&m_settings);
        m_dialog->show();
        m_dialog->grab();  // an edit scrolls to its cursor when painted
        const int available = m_dialog->screen()->availableGeometry().width();
        EXPECT_LE(m_dialog->frameGeometry().width(), available) << dataHome.toStdString();
        // The fields give way to the screen, so the dialog never scrolls as a whole.
        EXPECT_EQ(m_dialog->findChild<QScrollArea*>(), nullptr) << dataHome.toStdString();
        const bool atScreenWidth = m_dialog->frameGeometry().width() == available;
        for (const int id : CAppDataDlg::kFolderIds) {
            auto* field = FindControl<QLineEdit>(&*m_dialog, id);
            const QRect inside = field->contentsRect();
            const int middle = inside.center().y();
            // The cursor position just inside the left edge is 0 only when the text has not
            // scrolled. The matching check at the right edge gives the text length only when the
            // last character is in view as well.
            EXPECT_EQ(field->cursorPositionAt(QPoint(inside.left() + 1, middle)), 0)
                << field->text().toStdString();
            if (!atScreenWidth) {
                EXPECT_EQ(field->cursorPositionAt(QPoint(inside.right() - 1, middle)),
                          field->text().size())
                    << field->text().toStdString();
            }
        }
    }
}

TEST_F(AppDataDialogTest, FolderHoldingTheMachineInUseIsNeverTrashed) {
    for (int row : {0, 1}) {
        ClickButton(&*m_dialog, CAppDataDlg::kDeleteIds[row]);
        EXPECT_TRUE(QFileInfo(Folder(row)).isDir()) << row;
        // One message for each click means the refusal comes at once, with no question before it.
        ASSERT_EQ(m_operator.Texts().size(), static_cast<std::size_t>(row + 1));
        EXPECT_EQ(m_operator.Texts().back(), LoadString(service_ids::kFolderInUse));
    }
}

TEST_F(AppDataDialogTest, ProcessLogFolderGoesToTheTrashOnlyAfterOk) {
    const QString folder = Folder(2);
    m_operator.boxes.answers.push_back(kIdCancel);
    ClickButton(&*m_dialog, CAppDataDlg::kDeleteIds[2]);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(m_operator.boxes.shown.size(), 1u);
    EXPECT_EQ(m_operator.boxes.shown[0].text, LoadString(service_ids::kConfirmTrash).arg(folder));
    // The second button is the default, so pressing Enter without reading the question does not
    // trash the folder.
    EXPECT_EQ(m_operator.boxes.shown[0].type & platform::kMbDefMask, platform::kMbDefButton2);

    m_operator.boxes.answers.push_back(kIdOk);
    ClickButton(&*m_dialog, CAppDataDlg::kDeleteIds[2]);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo(m_root.filePath("share/Trash/files/ProcessLog")).isDir());
    // Only the two questions were shown; a successful move to the trash adds no message.
    EXPECT_EQ(m_operator.boxes.shown.size(), 2u);

    // Gone already: asked again, then reported.
    m_operator.boxes.answers.push_back(kIdOk);
    ClickButton(&*m_dialog, CAppDataDlg::kDeleteIds[2]);
    EXPECT_EQ(m_operator.Texts().back(), LoadString(service_ids::kNotTrashed));
}

TEST_F(AppDataDialogTest, CopyReplacesAnExistingFileWithTheWholeRecord) {
    const QString path = m_root.filePath("copy.ini");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // A section that does not belong to the record. Updating keys in place would leave it in
        // the file, so its absence below shows that the file was replaced as a whole.
        old.write("[Left Over]\r\nKey=1\r\n");
    }
    m_operator.files.answers.push_back(path);
    ClickButton(&*m_dialog, CAppDataDlg::kCopyId);
    EXPECT_FALSE(FileBytes(path).contains("Left Over"));
    MachineParam read;
    // Also covers a missing file, which the check above would let through because its bytes read
    // as empty.
    ASSERT_TRUE(ReadMachineParam(read, path.toStdString()));
    EXPECT_EQ(read, m_settings);
    EXPECT_EQ(m_operator.Texts().back(), LoadString(service_ids::kSaveCompleted));
    // No helper file named after the target may stay beside it, hidden ones included.
    EXPECT_EQ(QDir(m_root.path()).entryList({"copy.ini.*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// A cancelled file dialog ends without a message. A target in a missing folder is reported, and
// nothing is created at that path.
TEST_F(AppDataDialogTest, CopyCancelledOrImpossibleWritesNothing) {
    m_operator.files.answers.push_back(std::nullopt);
    ClickButton(&*m_dialog, CAppDataDlg::kCopyId);
    EXPECT_TRUE(m_operator.Texts().empty());

    const QString path = m_root.filePath("no folder/copy.ini");
    m_operator.files.answers.push_back(path);
    ClickButton(&*m_dialog, CAppDataDlg::kCopyId);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(m_operator.Texts().back(), LoadString(service_ids::kUnableToSave));
}

// The folder goes to the desktop's opener; a missing folder, and an opener that finds no file
// manager, are reported.
TEST_F(AppDataDialogTest, OpenHandsAnExistingFolderToTheFileManager) {
    const QString opened = m_root.filePath("opened.txt");
    // With sh -c, the first argument after the script becomes $0, here the record file, and the
    // folder added by the opener becomes $1. The script appends, so a second launch would leave a
    // second line and fail the comparison.
    platform::SetDesktopOpener({QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("printf '%s\\n' \"$1\" >> \"$0\""), opened});
    ClickButton(&*m_dialog, CAppDataDlg::kOpenIds[1]);
    // The command runs in a process of its own and may finish after the click has returned, so the
    // test waits for its output.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(opened).size() > 0, 60000);
    EXPECT_EQ(FileBytes(opened).toStdString(), Folder(1).toStdString() + "\n");
    EXPECT_TRUE(m_operator.Texts().empty());

    ASSERT_TRUE(QDir(Folder(2)).removeRecursively());
    ClickButton(&*m_dialog, CAppDataDlg::kOpenIds[2]);
    EXPECT_EQ(m_operator.Texts().back(), QStringLiteral("Explorer was not opened."));

    // This command starts properly but exits with a failure status, so the failure becomes known
    // only later and the second message has to be waited for. The missing folder above is reported
    // during the click itself.
    platform::SetDesktopOpener({QStringLiteral("false")});
    ClickButton(&*m_dialog, CAppDataDlg::kOpenIds[0]);
    QTRY_COMPARE_WITH_TIMEOUT(m_operator.Texts().size(), 2u, 60000);
    EXPECT_EQ(m_operator.Texts().back(), QStringLiteral("Explorer was not opened."));
    // The opener setting outlives the dialog, so the failing command is removed before another
    // test runs.
    platform::SetDesktopOpener({});
}

TEST_F(AppDataDialogTest, EnterEndsWithOkAndExitWithCancel) {
    // exec blocks, so the key press is queued first and is delivered once the dialog's event loop
    // runs. The same dialog is then run again, which shows that the first result does not stick.
    QTimer::singleShot(0, &*m_dialog, [&] { QTest::keyClick(&*m_dialog, Qt::Key_Return); });
    EXPECT_EQ(m_dialog->exec(), kIdOk);
    QTimer::singleShot(0, &*m_dialog, [&] { ClickButton(&*m_dialog, kIdCancel); });
    EXPECT_EQ(m_dialog->exec(), kIdCancel);
}

}  // namespace
