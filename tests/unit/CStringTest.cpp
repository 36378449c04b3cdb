#include "platform/afx/CString.h"
#include "platform/host/StandIns.h"

#include <gtest/gtest.h>

namespace {

struct SearchCase {
    // Becomes part of the test's name in gtest, so letters, digits and underscores only, and no
    // two rows alike.
    const char* name;
    bool shiftJis;
    // A hex escape takes in all hex digits after it, so "fax" behind \x5C needs a literal of its
    // own.
    const char* text;
    char reverseFind;
    int reverseFound;
    const char* find;
    int found;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

// "\x95\x5C" is one Shift-JIS character whose trail byte is the backslash's.
const SearchCase kSearchCases[] = {
    { "SingleByte", false, "C:\\Faxe\\fax.tif", '\\', 7, "\\", 2 },
    { "NotFound", false, "Velkaron", '.', -1, "x", -1 },
    { "Empty", false, "", '\\', -1, "a", -1 },
    { "TrailByteIsNotABackslash", true, "C:\\\x95\x5C", '\\', 2, "\\", 2 },
    { "TrailByteOnlyMatch", true,
      "\x95\x5C"
      "fax",
      '\\', -1, "\\", -1 },
    { "SameBytesInSingleByteCodePage", false, "C:\\\x95\x5C", '\\', 4, "\x95\x5C", 3 },
    { "FindAfterDoubleByte", true, "\x95\x5C\\fax.tif", '.', 6, "\\fax", 2 },
    { "LoneLeadByteAtEnd", true, "ab\x95", '\x95', 2, "\x95", 2 },
};

class CStringSearch : public testing::TestWithParam<SearchCase> {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }
};

TEST_P(CStringSearch, StepsOverDoubleByteCharacters)
{
    const SearchCase& c = GetParam();
    StandIns().shiftJisCodePage = c.shiftJis;
    const CString text(c.text);
    EXPECT_EQ(text.ReverseFind(c.reverseFind), c.reverseFound);
    EXPECT_EQ(text.Find(c.find), c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, CStringSearch, testing::ValuesIn(kSearchCases),
                         [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST(CString, LeftAndConcatenation)
{
    const CString path("C:\\Faxe\\fax.tif");
    EXPECT_STREQ(path.Left(8), "C:\\Faxe\\");
    EXPECT_STREQ(path.Left(0), "");
    // A count below zero gives an empty string, one past the end the whole text.
    EXPECT_STREQ(path.Left(-1), "");
    EXPECT_STREQ(path.Left(100), "C:\\Faxe\\fax.tif");
    EXPECT_STREQ(path.Left(8) + "*", "C:\\Faxe\\*");
    EXPECT_STREQ(CString() + "*", "*");
    EXPECT_STREQ(CString(nullptr), "");
}

} // namespace
