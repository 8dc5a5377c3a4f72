/*
 * Builds the owners' racing colours grid from the BN owner files of the master folder, lets its
 * "取得" column be switched by hand, and collects the rows whose colours are to be drawn. ListOwners
 * lists and sorts the file names, adds one row per file and fills it from a vBanusi record,
 * marking "○" where a colours picture file already exists. ToggleOwnerPick and ColoursToDraw then
 * work on that same grid through the OwnersColumn indices, so the grid must keep
 * OwnersColoursLayout's column order. The description is stored broken into lines with "\r\n", and
 * ColoursToDraw joins it back before handing it on.
 */
#include "core/meetings/owners_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/records/v_banusi.h"
#include "core/store/store_layout.h"
#include "core/text/fixed_width.h"

namespace velbrook {
namespace {

namespace fs = std::filesystem;

// The cast drops any fraction, so if LeadingNumber reads 1234.5 the result is "1234万". Values
// outside ±1e15 become 0, and so does NaN, which fails both comparisons; this keeps the conversion
// to long long from overflowing.
std::string tenThousands(const std::string& text) {
    const double v = LeadingNumber(text);
    const long long n = v > -1e15 && v < 1e15 ? static_cast<long long>(v) : 0;
    return std::to_string(n) + "万";
}

// The colours description in lines that fit its column: broken after a full-width comma once a
// line would pass 28 bytes (three lines fill the row).
std::string descriptionLines(const std::string& description) {
    static const std::string kComma = "，";
    std::string out;
    std::string line;
    std::size_t at = 0;
    const std::string text = Trim(description);
    // Each part runs up to and including the next full-width comma, or to the end of the text. A
    // part starts a new line only when the current line is not empty, so a single part longer than
    // 28 bytes stays whole on a line of its own. For example, parts of 20 and 12 bytes give 32 >
    // 28, so the second part opens a second line. Joining the lines without their breaks gives
    // back the trimmed text.
    while (at < text.size()) {
        std::size_t next = text.find(kComma, at);
        next = next == std::string::npos ? text.size() : next + kComma.size();
        const std::string part = text.substr(at, next - at);
        if (!line.empty() && SjisLen(line + part) > 28) {
            out += line + "\r\n";
            line.clear();
        }
        line += part;
        at = next;
    }
    return out + line;
}

}  // namespace

Grid OwnersColoursLayout() {
    constexpr Align C = Align::Center, R = Align::Right;
    Grid g({{"No", 400, C},
            {"CODE", 700, C},
            {"馬主", 2500, Align::Left},
            {"服", 800, C},
            {"本年本賞金", 1200, R},
            {"付加賞金", 1000, R},
            {"着回数", 2800, R},
            {"累計本賞金", 1200, R},
            {"付加賞金", 1000, R},
            {"着回数", 2500, R},
            {"服色表示", 3000, C},
            {"取得", 400, C}});
    g.setFontName("ＭＳ ゴシック");
    g.setFontSize(10.5);
    g.setRowHeightTwips(780);
    return g;
}

OwnersListing ListOwners(const Folders& folders, const std::function<void(const std::string&)>& progress) {
    OwnersListing out{OwnersColoursLayout(), {}, {}};
    // A missing or unreadable folder sets ec and ends the loop at once, which leaves names empty
    // and leads to the "no data" panel.
    const fs::path dir = fs::path(folders.master) / "BN";
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Only names longer than six characters that start with "BN" and end in ".txt" are kept.
        if (name.size() > 6 && name.compare(0, 2, "BN") == 0 && name.compare(name.size() - 4, 4, ".txt") == 0) {
            names.push_back(std::move(name));
        }
    }
    if (names.empty()) {
        out.panel2 = "馬主データがありません。";
        return out;
    }
    std::sort(names.begin(), names.end());
    out.panel1 = "データ：" + std::to_string(names.size());
    Grid& g = out.grid;
    for (const std::string& name : names) {
        // The row and its running number are added before the file is read. A file that cannot be
        // opened therefore still keeps a numbered, otherwise empty row, and the numbers follow the
        // sorted name order from 1.
        const std::size_t r = g.addRow();
        g.cell(r, kOwnerNo).text = std::to_string(r + 1);
        vBanusi bn;
        if (!bn.Jv_Open_Loop(dir / name) || bn.File() != kTrue) continue;
        const std::string code = bn.BanusiCode();
        const std::string description = bn.Fukusyoku();
        if (progress) progress(Trim(bn.BanusiName()) + "　" + description);
        g.cell(r, kOwnerCode).text = code;
        g.cell(r, kOwnerName).text = Trim(bn.BanusiNameKana()) + "\r\n\r\n" + Trim(bn.BanusiName());
        g.cell(r, kOwnerName).fontSize = 9;
        // Period 1 fills the "本年" columns 4 to 6 and period 2 fills the "累計" columns 7 to 9,
        // matching the layout's header order.
        g.cell(r, 4).text = tenThousands(bn.HonSyokinTotal(1));
        g.cell(r, 5).text = tenThousands(bn.Fukasyokin(1));
        g.cell(r, 6).text = PlacingText(bn, 1);
        g.cell(r, 7).text = tenThousands(bn.HonSyokinTotal(2));
        g.cell(r, 8).text = tenThousands(bn.Fukasyokin(2));
        g.cell(r, 9).text = PlacingText(bn, 2);
        g.cell(r, kOwnerDescription).text = descriptionLines(description);
        g.cell(r, kOwnerDescription).fontSize = 10;
        // The record's own code names the picture; a code that is not one names none.
        const StorePath picture = OwnerColoursPath(folders, code);
        std::error_code fe;
        // A failed status check leaves fe set and counts as no picture, so "○" is set only when
        // the picture's file is found as a regular file.
        if (picture && fs::is_regular_file(picture.path, fe)) {
            g.cell(r, kOwnerPicture).picture = picture.path;
            g.cell(r, kOwnerHas).text = "○";
        }
    }
    out.panel2 = "保存先：" + folders.master;
    return out;
}

// Clicks are refused outside the "取得" column, below the last data row, or when the grid is too
// narrow to have that column. Any text other than "○" is replaced by "○".
bool ToggleOwnerPick(Grid& grid, std::size_t row, std::size_t column) {
    if (column != kOwnerHas || row >= grid.rowCount() || grid.columnCount() <= kOwnerHas) return false;
    std::string& text = grid.cell(row, column).text;
    text = text == "○" ? std::string() : std::string("○");
    return true;
}

std::vector<OwnerColours> ColoursToDraw(const Grid& grid, bool onlyMissing) {
    std::vector<OwnerColours> out;
    if (grid.columnCount() <= kOwnerHas) return out;
    for (std::size_t r = 0; r < grid.rowCount(); ++r) {
        // Rows whose description is blank never give a bet. With onlyMissing, any text at all in
        // "取得" skips the row, not just "○".
        if (Trim(grid.text(r, kOwnerDescription)).empty()) continue;
        if (onlyMissing && !grid.text(r, kOwnerHas).empty()) continue;
        std::string description = grid.text(r, kOwnerDescription);
        // The lines of the column are one description.
        for (std::size_t at; (at = description.find("\r\n")) != std::string::npos;) description.erase(at, 2);
        out.push_back({grid.text(r, kOwnerCode), description});
    }
    return out;
}

}  // namespace velbrook
