/*
 * Keeps a table from letters to colours and fills it from text. Parse cuts the text into lines and
 * hands each to AddLine, which splits an entry, has ParseColour read the hex digits and stores the
 * result through Set. The first bad line ends the parse, so a caller gets a whole palette or none.
 */
#include "engine/art/Palette.h"

namespace engine {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Palette::Set(char letter, Pixel colour) {
    // The unsigned cast moves negative char values above 127, where the range test refuses them
    // before they can index the table.
    auto u = static_cast<unsigned char>(letter);
    if (u <= ' ' || u >= 127 || letter == kClear) return false;
    colours_[u] = colour;
    return true;
}

std::optional<Pixel> Palette::Find(char letter) const {
    if (letter == kClear) return Pixel{0, 0, 0, 0};
    auto u = static_cast<unsigned char>(letter);
    if (u >= 128) return std::nullopt;
    return colours_[u];
}

void Palette::Merge(const Palette& other) {
    for (size_t i = 0; i < colours_.size(); ++i)
        if (other.colours_[i]) colours_[i] = other.colours_[i];
}

std::optional<Pixel> Palette::ParseColour(std::string_view t) {
    // Seven or nine characters leave 6 or 8 digits, so reading them in pairs cannot run past the
    // end. "#3366cc80" gives 51, 102, 204 and 128; with 6 digits the alpha stays at the preset
    // 255.
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return std::nullopt;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1, b = 0; i < t.size(); i += 2, ++b) {
        int hi = HexDigit(t[i]), lo = HexDigit(t[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[b] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Pixel{bytes[0], bytes[1], bytes[2], bytes[3]};
}

bool Palette::AddLine(std::string_view line, int lineNumber, ArtError* error) {
    auto fail = [&](size_t at, const char* why) {
        if (error) *error = {lineNumber, static_cast<int>(at) + 1, why};
        return false;
    };
    size_t i = 0;
    while (i < line.size() && Blank(line[i])) ++i;
    if (i >= line.size()) return true;
    // The next non-blank after the letter must be '=', so "Wb = #ffffff" fails at the b, and a
    // lone "W" fails one column past its end.
    size_t eq = i + 1;
    while (eq < line.size() && Blank(line[eq])) ++eq;
    bool hasEquals = eq < line.size() && line[eq] == '=';
    // "# = #..." gives '#' a colour; any other line starting with '#' is a comment.
    if (line[i] == '#' && !hasEquals) return true;
    char letter = line[i];
    auto u = static_cast<unsigned char>(letter);
    if (letter == kClear) return fail(i, "'.' is always clear and cannot be given a colour");
    if (u < 33 || u >= 127) return fail(i, "a palette letter must be a printable character");
    if (!hasEquals) return fail(eq, "expected '=' after the letter (an entry reads \"W = #ffffff\")");
    size_t j = eq + 1;
    while (j < line.size() && Blank(line[j])) ++j;
    size_t end = j;
    while (end < line.size() && !Blank(line[end])) ++end;
    auto colour = ParseColour(line.substr(j, end - j));
    if (!colour) return fail(j, "expected a colour #RRGGBB or #RRGGBBAA");
    // Anything after the colour is a note for the reader.
    Set(letter, *colour);
    return true;
}

std::optional<Palette> Palette::Parse(std::string_view text, ArtError* error) {
    Palette p;
    int lineNumber = 0;
    // With <=, an empty text or the end of a text closed by a newline counts as one more blank
    // line. Without a final newline, nl becomes the text's size and start then steps past it,
    // which ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        if (!p.AddLine(text.substr(start, nl - start), ++lineNumber, error)) return std::nullopt;
        start = nl + 1;
    }
    return p;
}

}  // namespace engine
