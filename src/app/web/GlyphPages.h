// The pixel font's pages of further glyphs in the page (GlyphPagesWeb.cpp).
#pragma once

#include <map>
#include <string>

#include "engine/ui/Font.h"

namespace floemark {

class GlyphPages : public engine::GlyphSource {
public:
    static constexpr char32_t kPageSize = 256;

    // `list`: the file naming the pages there are, one hexadecimal page number a line.
    GlyphPages(engine::Font& font, const std::string& list);
    ~GlyphPages() override;
    GlyphPages(const GlyphPages&) = delete;
    GlyphPages& operator=(const GlyphPages&) = delete;

    bool Request(char32_t codePoint) override;
    // The page's file is in the file system now (or could not be had).
    void Arrived(int page, bool ok);

private:
    enum class State { Listed, Coming, Here, Failed };
    engine::Font& font_;
    std::map<int, State> states_;
};

}  // namespace floemark
