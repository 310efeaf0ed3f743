#include "dialogs/CEepromDlg.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "app/CCorvaneApp.h"
#include "dialogs/AppMessage.h"
#include "dialogs/NoticeLayout.h"
#include "dialogs/ParameterImageRows.h"
#include "dialogs/ReportList.h"
#include "dialogs/ServiceTexts.h"
#include "machine/CCGBase.h"
#include "machine/ParameterImage.h"
#include "platform/ControlMap.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxCodes.h"
#include "platform/RegularFile.h"
#include "platform/StringTable.h"
#include "platform/WindowPlacement.h"

using platform::FindControl;
using platform::LoadString;

namespace {

constexpr int kImageSize = static_cast<int>(ParameterImage::kImageSize);
constexpr int kListRows = 20;

platform::FileDialogRequest AnyFile() {
    return {QString(), QString(), QString(), QStringLiteral("*.*|*.*||"), QString()};
}

// The width a column needs to show the text whole in the list's font: the style's margin on
// either side of a cell's text and the grid line the cell gives up.
int ColumnWidthFor(const QTableWidget* list, const QString& text) {
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int gridLine = list->showGrid() ? 1 : 0;
    return QFontMetrics(list->font()).horizontalAdvance(text) + 2 * margin + gridLine;
}

// The widest of the row names of every block.
int NameColumnWidth(const QTableWidget* list) {
    const std::array<std::uint8_t, kImageSize> blank{};
    int widest = ColumnWidthFor(list, QStringLiteral("Parameter"));
    for (int b = 0; b < kImageBlocks; ++b) {
        for (const ImageRow& row : ImageRows(b, blank.data())) {
            widest = std::max(widest, ColumnWidthFor(list, row.first));
        }
    }
    return widest;
}

QTableWidget* MakeList(int id) {
    QTableWidget* list = MakeReportList(id, 2);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Value")});
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return list;
}

// The client area is sized so that its columns, 2b and b with b three tenths of it, hold the
// longest row name (nameColumn wide) and the widest number a field holds, as far as the list's
// share of the screen's width (widest) allows; narrower columns cut their texts, whose whole is
// in the tooltip.
void FitList(QTableWidget* list, int nameColumn, int widest) {
    const int valueColumn =
        ColumnWidthFor(list, QString::number(std::numeric_limits<std::int32_t>::min()));
    const int b = std::max(valueColumn, (nameColumn + 1) / 2);
    const int client = (b + 2) / 3 * 10;
    const int rowHeight = ReportRowHeight(list);
    const int around = list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
    list->setFixedSize(std::min(client + around, widest),
                       list->horizontalHeader()->sizeHint().height() + kListRows * rowHeight +
                           2 * list->frameWidth());
}

// The width each of the lists side by side may take of the screen that shows the owner.
int ListShare(const QWidget* owner, const QGridLayout* grid) {
    const QWidget* window = owner ? owner->window() : nullptr;
    const QRect area =
        platform::AvailableAreaAt(window ? platform::FrameGeometryOf(*window).center() : QPoint());
    const QMargins frame = window ? platform::FrameMarginsOf(*window) : QMargins();
    const QMargins margins = grid->contentsMargins();
    const int room = area.width() - frame.left() - frame.right() - margins.left() -
                     margins.right() - (kImageBlocks - 1) * grid->horizontalSpacing();
    return std::max(1, room / kImageBlocks);
}

// The whole of a regular file of exactly the image's size; empty otherwise. unreadable is set
// when the file cannot be opened at all.
std::vector<std::uint8_t> ReadImageFile(const QString& path, bool& unreadable) {
    // Non-blocking, so that a FIFO cannot hold the panel; only a regular file is read.
    const int opened =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    unreadable = opened < 0;
    struct stat st {};
    const int fd = platform::KeepIfRegularFile(opened, st);
    if (fd < 0) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (st.st_size == kImageSize) {
        // One byte more than the image, to see a file that grew since it was looked at.
        std::array<std::uint8_t, kImageSize + 1> buffer{};
        std::size_t got = 0;
        bool failed = false;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got == static_cast<std::size_t>(kImageSize)) {
            bytes.assign(buffer.begin(), buffer.begin() + kImageSize);
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

CEepromDlg::CEepromDlg(CCGBase* machine, std::uint8_t* image, int size, QWidget* parent)
    : platform::ExchangeDialog(parent), m_machine(machine), m_image(image), m_size(size) {
    using namespace service_ids;
    setWindowTitle(LoadString(kEepromCaption));

    auto* grid = new QGridLayout(this);
    std::array<QTableWidget*, kImageBlocks> lists{};
    for (int b = 0; b < kImageBlocks; ++b) {
        lists[b] = MakeList(kListIds[b]);
    }
    // The lists share font and style: the row names are measured once for all of them.
    const int nameColumn = NameColumnWidth(lists[0]);
    const int share = ListShare(parent, grid);
    for (int b = 0; b < kImageBlocks; ++b) {
        auto* caption = new QLabel(LoadString(kFirstBlockCaption + static_cast<unsigned>(b)));
        grid->addWidget(caption, 0, b);
        FitList(lists[b], nameColumn, share);
        grid->addWidget(lists[b], 1, b);
    }
    QPushButton* get = MakeButton(kGetParameterId, LoadString(kGetParameter));
    QPushButton* open = MakeButton(kFileOpenId, LoadString(kFileOpen));
    QPushButton* put = MakeButton(kPutParameterId, LoadString(kPutParameter));
    QPushButton* exit = MakeButton(platform::kIdOk, LoadString(kExit), true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(get);
    buttons->addWidget(open);
    buttons->addWidget(put);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    grid->addLayout(buttons, 2, 0, 1, kImageBlocks);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(get, &QPushButton::clicked, this, &CEepromDlg::OnGetParameter);
    connect(open, &QPushButton::clicked, this, &CEepromDlg::OnFileOpen);
    connect(put, &QPushButton::clicked, this, &CEepromDlg::OnPutParameter);
    connect(exit, &QPushButton::clicked, this, &CEepromDlg::accept);
}

bool CEepromDlg::ImageUsable() const {
    return m_image && m_size == kImageSize;
}

void CEepromDlg::OnInitDialog() {
    platform::ExchangeDialog::OnInitDialog();
    for (const int id : kListIds) {
        auto* list = FindControl<QTableWidget>(this, id);
        // The client area it will have: a list not yet shown has not placed its viewport.
        const int b = list->maximumViewportSize().width() / 10 * 3;
        list->setColumnWidth(0, 2 * b);
        list->setColumnWidth(1, b);
    }
    FillLists();
    FindControl<QPushButton>(this, kGetParameterId)->setEnabled(ImageUsable());
    FindControl<QPushButton>(this, kPutParameterId)->setEnabled(ImageUsable());
    FindControl<QPushButton>(this, platform::kIdOk)->setFocus();
}

void CEepromDlg::FillLists() {
    for (int b = 0; b < kImageBlocks; ++b) {
        auto* list = FindControl<QTableWidget>(this, kListIds[b]);
        list->setRowCount(0);
        if (!ImageUsable()) {
            continue;
        }
        const std::vector<ImageRow> rows = ImageRows(b, m_image);
        list->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (const auto& [column, text] : {std::pair{0, rows[r].first}, {1, rows[r].second}}) {
                auto* item = new QTableWidgetItem(text);
                item->setToolTip(text);
                list->setItem(r, column, item);
            }
        }
    }
}

void CEepromDlg::OnGetParameter() {
    if (!ImageUsable()) {
        return;
    }
    const std::optional<QString> path = platform::FileDialogs().SaveFile(this, AnyFile());
    if (!path) {
        return;
    }
    // Written beside the file and put in its place only once complete.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly)) {
        AppMessageId(service_ids::kUnableToSave, platform::kMbOk);
        return;
    }
    if (file.write(reinterpret_cast<const char*>(m_image), m_size) != m_size || !file.commit()) {
        AppMessageId(service_ids::kFileNotWritten, platform::kMbIconExclamation);
        return;
    }
    AppMessageId(service_ids::kImageSaved, platform::kMbIconInformation);
}

void CEepromDlg::OnFileOpen() {
    if (!ImageUsable()) {
        return;
    }
    const std::optional<QString> path = platform::FileDialogs().OpenFile(this, AnyFile());
    if (!path) {
        return;
    }
    bool unreadable = false;
    const std::vector<std::uint8_t> bytes = ReadImageFile(*path, unreadable);
    if (unreadable) {
        AppMessageId(service_ids::kUnableToRead, platform::kMbOk);
        return;
    }
    // The image has no header or checksum: a regular file of exactly its size is all that
    // can be told apart, and anything else leaves the image shown (and the one Put writes).
    if (bytes.size() != static_cast<std::size_t>(kImageSize)) {
        AppMessageId(service_ids::kNotAnImage, platform::kMbIconExclamation);
        return;
    }
    std::copy(bytes.begin(), bytes.end(), m_image);
    FillLists();
}

void CEepromDlg::OnPutParameter() {
    CCorvaneApp* app = CCorvaneApp::Get();
    if (!ImageUsable() || !m_machine || !app ||
        app->MessageBoxIdType(service_ids::kConfirmPut, platform::kMbOkCancel) != platform::kIdOk) {
        return;
    }
    int size = m_size;
    if (m_machine->TransferParamImage(m_image, size, 1) == 0) {
        AppMessageId(service_ids::kImageNotWritten, platform::kMbIconExclamation);
        return;
    }
    AppMessageId(service_ids::kEepromUpdated, platform::kMbIconInformation);
}
