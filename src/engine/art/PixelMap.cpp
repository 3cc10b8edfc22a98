/*
 * Turns text into a picture in two passes. Parse first walks the lines through three stages
 * (before, palette, pixels), gathering colours and trimmed rows; then it checks the rows' widths
 * and looks up each letter. The palette is therefore complete before a row is read, and Load wraps
 * Parse for callers that need a picture even from a faulty text.
 */
#include "engine/art/PixelMap.h"

#include <string>
#include <vector>

#include "engine/core/Console.h"

namespace engine {

namespace {

// The carriage return counts as a blank, so text with CRLF line ends gives the same rows.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view s, size_t* offset = nullptr) {
    size_t a = 0, b = s.size();
    while (a < b && Blank(s[a])) ++a;
    while (b > a && Blank(s[b - 1])) --b;
    if (offset) *offset = a;
    return s.substr(a, b - a);
}

// The letters are a view into the caller's text, not a copy, so a Row is good only while that text
// lives. The line and offset are kept for faults found in the second pass.
struct Row {
    std::string_view letters;
    int line;
    size_t offset;  // where the letters start in their line
};

}  // namespace

std::optional<Picture> PixelMap::Parse(std::string_view text, ArtError* error, const Palette* shared) {
    auto fail = [&](int line, size_t column, std::string what) -> std::optional<Picture> {
        if (error) *error = {line, static_cast<int>(column), std::move(what)};
        return std::nullopt;
    };
    enum class Section { Before, Palette, Pixels } section = Section::Before;
    Palette palette;
    // Works on a copy, because the block's own entries overwrite letters in it.
    if (shared) palette = *shared;
    std::vector<Row> rows;
    int lineNumber = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(start, nl - start);
        start = nl + 1;
        ++lineNumber;
        size_t offset = 0;
        std::string_view word = Trimmed(line, &offset);
        if (word.empty()) continue;
        // Once the rows have begun, no word is special: a row that spells "pixels" or starts with
        // '#' is read as letters.
        if (section != Section::Pixels && word == "pixels") {
            section = Section::Pixels;
        } else if (section == Section::Before && word == "palette") {
            section = Section::Palette;
        } else if (section == Section::Before) {
            if (word[0] != '#')
                return fail(lineNumber, offset + 1, "expected 'palette' or 'pixels' (or a '#' comment)");
        } else if (section == Section::Palette) {
            ArtError e;
            // AddLine gets the untrimmed line, so the column of a fault counts from the line's
            // real start.
            if (!palette.AddLine(line, lineNumber, &e)) return fail(e.line, static_cast<size_t>(e.column), e.what);
        } else {
            rows.push_back({word, lineNumber, offset});
        }
    }
    if (section != Section::Pixels) return fail(lineNumber, 1, "no 'pixels' line: the rows of a picture follow one");
    if (rows.empty()) return fail(lineNumber, 1, "the picture has no rows");

    const size_t width = rows[0].letters.size();
    Picture picture(static_cast<int>(width), static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (row.letters.size() != width) {
            // Points at the first surplus letter, or just after the end of a short row. With a
            // first row 4 wide, a row of 5 letters indented by 6 is faulted at column 6 + 4 + 1 =
            // 11.
            size_t column = row.offset + std::min(row.letters.size(), width) + 1;
            return fail(row.line, column,
                        "this row is " + std::to_string(row.letters.size()) + " pixels wide, the first row " +
                            std::to_string(width));
        }
        const int y = static_cast<int>(rows.size() - 1 - r);  // the last row is the bottom
        for (size_t x = 0; x < width; ++x) {
            char letter = row.letters[x];
            auto colour = palette.Find(letter);
            if (!colour) {
                std::string what = "a blank inside a row (use '.' for a clear pixel)";
                if (!Blank(letter)) {
                    what = "'";
                    what += letter;
                    what += "' is not in the palette";
                }
                return fail(row.line, row.offset + x + 1, what);
            }
            picture.SetPixel(static_cast<int>(x), y, *colour);
        }
    }
    return picture;
}

Picture PixelMap::Load(std::string_view text, const Palette* shared, std::string_view name) {
    ArtError e;
    // Parse fills the error only when it returns nothing, so e has a meaning only past this line.
    if (auto p = Parse(text, &e, shared)) return std::move(*p);
    std::string message = "pixel map ";
    if (!name.empty()) message.append("'").append(name).append("' ");
    Console::Warn(message + e.ToString());
    return Picture(2, 2, Pixel{255, 0, 255, 255});
}

}  // namespace engine
