/*
 * Builds a plotter job in machine units, runs it through the library and paints the strokes it
 * returns. The same row and margin geometry places the labels and the grey guide lines, so a glyph
 * of the wrong size or height shows against its guides. Sample lines take the rows below the code
 * table, and the picture grows with their number.
 */
#include "glyph_sheet.h"

#include <QPainter>

#include "plotter_job.h"

namespace {

// SI0.8,0.8: a body of 8 mm, one font unit 0.25 mm; a cell is 12 mm wide and a line 16 mm high.
constexpr int kColumns = 16;
constexpr int kCodeRows = 6;
constexpr double kUnit = 250.0;  // machine units (thousandths of a millimetre) per font unit
constexpr double kCell = 48 * kUnit;
constexpr double kLine = 64 * kUnit;
constexpr double kMargin = 16 * kUnit;
constexpr double kPixelsPerUnit = 6.0 / 1000.0;  // six pixels to the millimetre

bool accent_after_letter(int set) {
    // Set 10 yields "a'" and set 0 yields "'a".
    return (set >= 10 && set <= 19) || (set >= 40 && set <= 49);
}

// The baseline of a row, in machine units; row 0 is the top one.
double baseline(int row, int rows) {
    // Rows count down from the top while y grows upward, hence the reversal: of 9 rows, row 0 lies
    // at 136000 and row 8 at 8000.
    return kMargin + (rows - 1 - row) * kLine + 16 * kUnit;
}

std::string place(double x, double y) {
    // PA counts in tens of machine units, so the first cell, at (4000, 136000), becomes
    // "PA400,13600;".
    return "PA" + std::to_string(static_cast<long>(x / 10)) + "," +
           std::to_string(static_cast<long>(y / 10)) + ";";
}

}  // namespace

std::vector<std::string> sheet_samples(int set) {
    const std::string accents = "'`^~@";
    std::string accented;
    for (const char accent : accents) {
        for (const char letter : std::string("aAeE")) {
            accented += accent_after_letter(set) ? std::string{letter, accent}
                                                 : std::string{accent, letter};
        }
        accented += ' ';
    }
    return {"Pz P2 cT c7 PJ AV To Ly", "[\\]{|}~#$@_`'^ AB[C\\D]E{f|g}h~i", accented};
}

QImage glyph_sheet(int set) {
    const std::vector<std::string> samples = sheet_samples(set);
    const int rows = kCodeRows + static_cast<int>(samples.size());
    // IN goes first, since it would reset the size and set chosen after it.
    std::vector<std::string> lines = {"IN;", "SI0.8,0.8;", "CS" + std::to_string(set) + ";"};
    for (int code = 0x20; code < 0x80; ++code) {
        // Code 0x41 is 33 past the blank: row 2, column 1.
        const int row = (code - 0x20) / kColumns;
        const int column = (code - 0x20) % kColumns;
        lines.push_back(place(kMargin + column * kCell, baseline(row, rows)));
        // One label per code after its own move keeps a code without a glyph from shifting its
        // neighbours.
        lines.push_back(std::string("LB") + static_cast<char>(code) + "\x03");
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        lines.push_back(place(kMargin, baseline(kCodeRows + static_cast<int>(i), rows)));
        lines.push_back("LB" + samples[i] + "\x03");
    }
    const NativeJob job = run_native(1, lines);

    const double width = 2 * kMargin + kColumns * kCell;
    const double height = 2 * kMargin + rows * kLine;
    QImage image(static_cast<int>(width * kPixelsPerUnit),
                 static_cast<int>(height * kPixelsPerUnit), QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    const auto at = [&](double x, double y) {
        // Image rows grow downward, so y is flipped.
        return QPointF(x * kPixelsPerUnit, (height - y) * kPixelsPerUnit);
    };
    // Each row's base line and cap line, and the lines between rows.
    for (int row = 0; row < rows; ++row) {
        const double base = baseline(row, rows);
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(at(0, base), at(width, base));
        painter.drawLine(at(0, base + 32 * kUnit), at(width, base + 32 * kUnit));
        painter.setPen(QColor(235, 235, 235));
        painter.drawLine(at(0, base - 16 * kUnit), at(width, base - 16 * kUnit));
    }
    // Strokes go over the guides, whose greys stay above the golden test's ink threshold of 128.
    painter.setPen(Qt::black);
    for (const Stroke& run : job.runs) {
        // A lone point is a dot, which the segment loop would drop.
        if (run.size() == 1) {
            painter.drawPoint(at(run[0].x, run[0].y));
        }
        for (size_t i = 1; i < run.size(); ++i) {
            painter.drawLine(at(run[i - 1].x, run[i - 1].y), at(run[i].x, run[i].y));
        }
    }
    return image;
}
