// The bitmap font measured from a glyph strip made by the test, and the
// text entry fed with typed key codes.
#include "DeviceManager.h"
#include "EditText.h"
#include "Font.h"
#include "Image.h"
#include "InterfaceSupport.h"

#include <gtest/gtest.h>


namespace {

// 512 columns hold the whole strip: from column 3, the 94 glyphs '!' to '~' take 376 columns of
// ink and gap, so the last one ends at column 379.
const int kStripWidth = 512;
// The strip height is the line height the font reports, and a space is expected to be a quarter of
// it.
const int kStripHeight = 16;

// Glyph of character c: ink 1..4 columns wide, touching one row only (so
// that every row must be looked at), followed by 1 or 2 empty columns.
int inkWidthOf(int c) { return 1 + c % 4; }
// Every glyph is followed by at least one fully empty column, so two neighbouring glyphs never
// touch.
int gapOf(int c) { return 1 + c % 2; }

// The pixels of the strip, and for each character code the column where its ink begins; only codes
// 33 up to the last character drawn are filled in.
struct Strip {
    std::vector<unsigned char> rgba;
    int inkStart[256];
};

// Lays the glyphs left to right from column 3, each in row c % 16 with white ink; for example '!'
// (33) has 2 ink columns at 3 and 4 in row 1, then 2 empty columns, so '"' starts at column 7.
Strip makeStrip(int lastChar = 126) {
    Strip s;
    // Every pixel starts fully transparent, which is what counts as empty space between glyphs.
    s.rgba.assign(size_t(kStripWidth) * kStripHeight * 4, 0);
    int x = 3;
    for (int c = 33; c <= lastChar; ++c) {
        s.inkStart[c] = x;
        const int row = c % kStripHeight;
        for (int i = 0; i < inkWidthOf(c); ++i) {
            // The pixel index is row times strip width plus column, with 4 bytes per pixel.
            unsigned char* p = &s.rgba[(size_t(row) * kStripWidth + x + i) * 4];
            p[0] = p[1] = p[2] = 255;
            // The alpha is 1 + c, so it is 34 to 127 for the drawn characters and never 0; the
            // edge strip below sets only the alpha byte.
            p[3] = static_cast<unsigned char>(1 + c);
        }
        x += inkWidthOf(c) + gapOf(c);
    }
    return s;
}

// The engine font made from the strip, loaded once for these tests and
// kept to the end of the program (its texture goes with the window).
Font& testFont() {
    // Built on the first call and never deleted, so every test shares one font and one texture.
    static Font* font = nullptr;
    if (font == nullptr) {
        // The strip is written to a PNG in the working folder, because the Font constructor takes
        // a file name.
        writeTestPng("strip_font.png", kStripWidth, kStripHeight, 4, makeStrip().rgba);
        font = new Font("strip_font.png");
    }
    return *font;
}

// The pen moves over the ink and the gap after it; a space is a quarter of
// the line height.
int widthOf(char c) { return inkWidthOf(c) + Font::GLYPH_GAP; }
// With the 16-row strip a space is 4 pixels wide.
const int kSpace = kStripHeight / 4;

}  // namespace

// The expected cell starts one column left of the ink and is 4 columns wider than it; for '!' the
// ink is at columns 3 and 4, so the cell starts at 2 and is 6 wide.
TEST(FontGlyphs, CellsSpanTheInkWithTwoColumnsOfMarginEachSide) {
    Strip strip = makeStrip();
    int32_t start[256], width[256];
    // Presetting every entry to -1 shows which codes measureGlyphs leaves untouched, such as 32
    // and 127 below.
    for (int i = 0; i < 256; ++i) start[i] = width[i] = -1;
    Font::measureGlyphs(strip.rgba.data(), kStripWidth, kStripHeight, start, width);
    for (int c = 33; c <= 126; ++c) {
        EXPECT_EQ(start[c], strip.inkStart[c] - 1) << char(c);
        EXPECT_EQ(width[c], inkWidthOf(c) + 4) << char(c);
    }
    EXPECT_EQ(start[32], -1);
    EXPECT_EQ(start[127], -1);
}

// Characters past the last glyph in the image keep their -1 start and width.
TEST(FontGlyphs, ShortStripsLeaveTheRestWithoutGlyphs) {
    // Only "!" to "0": the scan stops at the image edge.
    Strip strip = makeStrip('0');
    int32_t start[256], width[256];
    for (int i = 0; i < 256; ++i) start[i] = width[i] = -1;
    Font::measureGlyphs(strip.rgba.data(), kStripWidth, kStripHeight, start, width);
    EXPECT_EQ(start['0'], strip.inkStart['0'] - 1);
    EXPECT_EQ(start['1'], -1);
    EXPECT_EQ(width['~'], -1);

    // A glyph touching the right edge ends there.
    std::vector<unsigned char> edge(size_t(8) * 2 * 4, 0);
    // The 8 x 2 image has ink only in the last three columns (5 to 7) of its second row; the
    // expected cell starts at 4 and is 7 wide, and '"' gets no cell.
    for (int x = 5; x < 8; ++x) edge[(8 + x) * 4 + 3] = 255;
    for (int i = 0; i < 256; ++i) start[i] = width[i] = -1;
    Font::measureGlyphs(edge.data(), 8, 2, start, width);
    EXPECT_EQ(start['!'], 4);
    EXPECT_EQ(width['!'], 9 - 4 + 2);
    EXPECT_EQ(start['"'], -1);
}

// textWidth takes a character count (-1 for all), the text and a scale. The expected results are
// the widest line, no width for the bytes 0xC8 and 0x01, and each scaled character width truncated
// on its own. The total stops at INT32_MAX.
TEST(Font, MeasuresText) {
    Font& font = testFont();
    EXPECT_EQ(font.lineHeight(), kStripHeight);
    // Once the font has measured the glyphs, it no longer holds the pixel data of its image.
    EXPECT_EQ(font.image->data, nullptr) << "pixels are released after measuring";
    const int a = widthOf('A'), b = widthOf('B');
    // "A\xC8\x01" "B" is split in two because a hex escape would otherwise take in the following B
    // as one more hex digit.
    const struct {
        int count;
        const char* text;
        float scale;
        int width;
    } cases[] = {
        {-1, "A B", 1.0f, a + kSpace + b},
        {-1, "AB\nC", 1.0f, a + b},
        {-1, "C\nAB", 1.0f, a + b},
        {-1, "A\xC8\x01" "B", 1.0f, a + b},
        {1, "AB", 1.0f, a},
        {0, "AB", 1.0f, 0},
        {99, "AB", 1.0f, a + b},
        {-1, "A B", 1.5f, int(1.5f * a) + int(1.5f * kSpace) + int(1.5f * b)},
        {-1, "", 1.0f, 0},
        // Widths beyond the 32-bit range stop at its end.
        {-1, "A B", 1e9f, INT32_MAX},
    };
    for (const auto& t : cases)
        EXPECT_EQ(font.textWidth(t.count, t.text, t.scale), t.width)
            << "'" << t.text << "' count " << t.count << " scale " << t.scale;
}

// drawText returns where the pen ends. A newline sends x back to the start column and moves y down
// by the line height times sy, so "\n\n" at sy 0.5 ends 2 x 8 = 16 rows lower.
TEST(Font, DrawingMovesThePen) {
    Font& font = testFont();
    // Puts the 2D space and the GL state into the plain setup that the drawing calls below need.
    prepare2DDrawing();
    const int a = widthOf('A'), b = widthOf('B');
    const struct {
        const char* text;
        float sx, sy;
        Int2 end;
    } cases[] = {
        {"A B", 1, 1, {10 + a + kSpace + b, 20}},
        {"AB\nB", 1, 1, {10 + b, 20 + kStripHeight}},
        {"\n\n", 2, 0.5f, {10, 20 + kStripHeight}},
        {"A\xC8" "B", 1, 1, {10 + a + b, 20}},
        {"A B", 2, 3, {10 + 2 * a + 2 * kSpace + 2 * b, 20}},
    };
    for (const auto& t : cases) {
        const Int2 end = font.drawText(t.sx, t.sy, t.text, 10, 20);
        EXPECT_EQ(end, t.end) << "'" << t.text << "' ends at (" << end.x() << ", " << end.y() << ")";
    }
    // Near the ends of the 32-bit range the pen stops there instead of
    // wrapping around to the other side of the screen.
    EXPECT_EQ(font.drawText(1, 1, "A B", INT32_MAX - 5, 0), Int2(INT32_MAX, 0));
    // Starting at y INT32_MAX - 16, two newlines would go past the top of the range, so y stays at
    // INT32_MAX; x still goes back to INT32_MIN and then moves on by the width of 'B'.
    EXPECT_EQ(font.drawText(1, 1, "A\n\nB", INT32_MIN, INT32_MAX - kStripHeight),
              Int2(INT32_MIN + b, INT32_MAX));
}

// wrapText replaces spaces with newlines so that no line is wider than the width, unless a single
// word is wider on its own.
TEST(Font, WrapsTextAtSpacesToAWidth) {
    Font& font = testFont();
    const int ab = widthOf('A') + widthOf('B');
    const struct {
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"AB AB AB", 3 * ab + 2 * kSpace, "AB AB AB"},
        {"AB AB AB", 2 * ab + kSpace, "AB AB\nAB"},
        {"AB AB AB", ab, "AB\nAB\nAB"},
        // A word wider than the line keeps a line to itself.
        {"ABABAB AB", ab, "ABABAB\nAB"},
        {"  ABABAB", ab, "  ABABAB"},
        // Breaks already there stay, and start the measuring anew.
        {"AB\nAB AB", 2 * ab + kSpace, "AB\nAB AB"},
        {"AB AB\nAB AB AB", 2 * ab + kSpace, "AB AB\nAB AB\nAB"},
        {"", 10, ""},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(font.wrapText(t.text, 1.f, t.width), t.wrapped) << t.text << " in " << t.width;
        // Doubling both the scale and the width must give the same wrapping, so widths scale in
        // proportion.
        EXPECT_EQ(font.wrapText(t.text, 2.f, 2 * t.width), t.wrapped) << t.text << " at scale 2";
    }
}

// shortenText keeps the text if it fits; otherwise it keeps as many leading characters as fit
// beside "...". For example, "AB AB" at one pixel under its full width becomes "A...".
TEST(Font, ShortensTextToAWidth) {
    Font& font = testFont();
    const int ab = widthOf('A') + widthOf('B'), dots = 3 * widthOf('.');
    const struct {
        const char* text;
        int width;
        const char* shortened;
    } cases[] = {
        {"AB AB", 2 * ab + kSpace, "AB AB"},
        {"AB AB", 2 * ab + kSpace - 1, "A..."},
        {"AB AB AB", ab + kSpace + dots, "AB..."},  // the space before the dots goes
        {"ABABABAB", ab + dots, "AB..."},
        {"ABAB", dots, "..."},
        {"", 0, ""},
    };
    for (const auto& t : cases) {
        const std::string s = font.shortenText(t.text, 1.f, t.width);
        EXPECT_EQ(s, t.shortened) << t.text << " in " << t.width;
        // Only results longer than the three dots are checked against the width.
        if (s.size() > 3) {
            EXPECT_LE(font.textWidth(-1, s, 1.f), t.width) << s;
        }
    }
}

// Space and newline count as drawable although the strip has no glyph for code 32. Codes outside 0
// to 255, 0, '\r' and 127 and above do not count.
TEST(Font, KnowsWhichCharactersItCanDraw) {
    Font& font = testFont();
    const struct {
        int c;
        bool has;
    } cases[] = {{' ', true}, {'\n', true}, {'!', true}, {'~', true}, {'a', true},
                 {127, false}, {200, false}, {0, false}, {'\r', false}, {256, false}, {-1, false}};
    for (const auto& t : cases) EXPECT_EQ(font.hasGlyph(t.c), t.has) << t.c;
}

// The threadsafe style runs each death test in a newly started copy of the test program.
TEST(FontDeathTest, NeedsAnAlphaChannel) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeTestPng("rgb_font.png", 16, 16, 3, std::vector<unsigned char>(16 * 16 * 3, 255));
    EXPECT_EXIT(Font("rgb_font.png"), ::testing::ExitedWithCode(1),
                "Condition: image->getIsAlpha\\(\\)");
}

// The test cases encode these key codes: 8 deletes before the caret, 127 deletes at it, 11 moves
// it to the start, 28 moves it right and 29 moves it left, stopping at the ends. The length stays
// within maxLength, with -1 meaning no limit. With digitsOnly, any key that is not a digit is
// dropped. Codes 200, 128, 256, 13 and 0 change nothing.
TEST(EditText, KeysEditTheText) {
    Font& font = testFont();
    // 256 lies just above the byte range of character codes.
    const int F1 = 256;
    const struct {
        const char* start;
        int caret, maxLength;
        bool digitsOnly;
        std::vector<int> keys;
        const char* text;
        int endCaret;
    } cases[] = {
        {"", 0, 255, false, {'a', 'b', 'c'}, "abc", 3},
        {"abc", 3, 255, false, {8}, "ab", 2},
        {"abc", 0, 255, false, {8}, "abc", 0},
        {"abc", 1, 255, false, {127}, "ac", 1},
        {"abc", 3, 255, false, {127}, "abc", 3},
        {"abc", 3, 255, false, {11, 'x'}, "xabc", 1},
        {"abc", 1, 255, false, {28, 28, 28}, "abc", 3},
        {"abc", 2, 255, false, {29, 29, 29}, "abc", 0},
        {"abc", 1, 255, false, {' '}, "a bc", 2},
        {"abc", 3, 3, false, {'d'}, "abc", 3},
        {"ab", 2, 3, false, {'c', 'd'}, "abc", 3},
        {"abc", 3, -1, false, {'d', 'e'}, "abcde", 5},
        {"1", 1, 255, true, {'x', '5', ' '}, "15", 2},
        {"", 0, 255, false, {200, 127 + 1, F1, 13, 0}, "", 0},
    };
    for (const auto& t : cases) {
        // Each case gets a fresh entry, so the caret and text of one case do not carry over to the
        // next.
        EditText e(5, 6, &font);
        e.text = t.start;
        e.caret = t.caret;
        e.maxLength = t.maxLength;
        e.digitsOnly = t.digitsOnly;
        for (int k : t.keys) e.onKey(k);
        EXPECT_EQ(e.text, t.text) << "from '" << t.start << "' caret " << t.caret;
        EXPECT_EQ(e.caret, t.endCaret) << "from '" << t.start << "' caret " << t.caret;
    }
}

// A new entry starts active with a limit of 255 characters.
TEST(EditText, InactiveOrFontlessEntries) {
    EditText plain(0, 0, nullptr);
    EXPECT_TRUE(plain.active);
    EXPECT_EQ(plain.maxLength, 255);
    plain.text = "ab";
    plain.caret = 2;
    plain.onKey('c');
    // 29 moves the caret from 2 to 1, so the 8 below deletes the 'a' before it and leaves "b".
    plain.onKey(29);
    EXPECT_EQ(plain.text, "ab") << "nothing can be typed without a font";
    EXPECT_EQ(plain.caret, 1) << "moving still works";
    plain.onKey(8);
    EXPECT_EQ(plain.text, "b");

    EditText off(0, 0, &testFont());
    off.active = false;
    off.onKey('a');
    off.onKey(11);
    EXPECT_EQ(off.text, "");
}

// A lastBlink far in the past makes the first draw toggle the caret and set lastBlink anew. A
// second draw straight after must leave the caret as it is. Each case runs with and without a font
// and with and without password masking.
TEST(EditText, CaretTogglesWhenDrawnAfterHalfASecond) {
    prepare2DDrawing();
    for (Font* font : {&testFont(), static_cast<Font*>(nullptr)}) {
        for (bool password : {false, true}) {
            EditText e(10, 10, font);
            e.text = "a1";
            e.caret = 1;
            e.password = password;
            e.lastBlink = -100000;  // long ago
            const bool before = e.caretVisible;
            e.draw(1.0f);
            EXPECT_NE(e.caretVisible, before);
            EXPECT_GT(e.lastBlink, -100000);
            // Drawn again at once: too early to toggle.
            e.draw(1.0f);
            EXPECT_NE(e.caretVisible, before);
        }
    }
}

// Clearing deviceManager happens only inside the death-test child, so the other tests keep the
// real one.
TEST(EditTextDeathTest, NeedsTheDeviceManager) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            deviceManager = nullptr;
            EditText e(0, 0, nullptr);
        },
        ::testing::ExitedWithCode(1), "Condition: deviceManager\n");
}

// The expected output holds exactly one load line and one free line for the image, even though
// releaseImage ran before delete.
TEST(Font, ReleasingTheImageFirstLeavesNothingToFree) {
    testFont();  // writes the strip
    // The capture starts after testFont(), so only this font's load and free lines are recorded.
    testing::internal::CaptureStdout();
    Font* font = new Font("strip_font.png");
    font->releaseImage();
    EXPECT_EQ(font->image, nullptr);
    delete font;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading image 'strip_font.png'\nFreeing image 'strip_font.png'\n");
}
