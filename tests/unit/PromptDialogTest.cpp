#include "platform/host/StandIns.h"
#include "ui/FaxPromptDlg.h"

#include <gtest/gtest.h>

namespace {

class PromptDialog : public testing::Test {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }
};

TEST_F(PromptDialog, LoadsTheProgramIconFromTheModuleThatHoldsIt)
{
    // The constructor alone triggers the single lookup. The drag icon asked for below shows that
    // the dialog kept the handle it got.
    CFaxPromptDlg dialog(nullptr);
    ASSERT_EQ(StandIns().resourcesLookedUp.size(), 1u);
    EXPECT_EQ(StandIns().resourcesLookedUp[0].first, 128u);
    EXPECT_EQ(StandIns().resourcesLookedUp[0].second, 14u); // RT_GROUP_ICON
    LRESULT dragIcon = 0;
    ASSERT_TRUE(dialog.OnWndMsg(WM_QUERYDRAGICON, 0, 0, dragIcon));
    EXPECT_EQ(reinterpret_cast<HICON>(dragIcon), kHostIcon);
}

TEST_F(PromptDialog, ReportsTheButtonChosen)
{
    // One answer is used up by each DoModal, in this order; -1 is what MFC returns when a dialog
    // could not be created.
    StandIns().dialogAnswers = { IDOK, IDCANCEL, -1 };
    EXPECT_EQ(CFaxPromptDlg(nullptr).DoModal(), IDOK);
    EXPECT_EQ(CFaxPromptDlg(nullptr).DoModal(), IDCANCEL);
    EXPECT_EQ(CFaxPromptDlg(nullptr).DoModal(), -1);
    EXPECT_EQ(StandIns().dialogsShown, 3);
}

TEST_F(PromptDialog, SetsTheIconAsBigThenSmallIconAndFocusesTheFirstButton)
{
    CFaxPromptDlg dialog(nullptr);
    LRESULT focusFirstControl = 0;
    ASSERT_TRUE(dialog.OnWndMsg(WM_INITDIALOG, 0, 0, focusFirstControl));
    EXPECT_EQ(focusFirstControl, TRUE);
    const auto& sent = StandIns().sentMessages;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].message, static_cast<UINT>(WM_SETICON));
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(ICON_BIG));
    EXPECT_EQ(sent[1].message, static_cast<UINT>(WM_SETICON));
    EXPECT_EQ(sent[1].wParam, static_cast<WPARAM>(ICON_SMALL));
    for (const auto& message : sent)
        EXPECT_EQ(reinterpret_cast<HICON>(message.lParam), kHostIcon);
}

TEST_F(PromptDialog, PaintsNothingItselfWhenNotMinimised)
{
    CFaxPromptDlg dialog(nullptr);
    LRESULT result = 0;
    EXPECT_FALSE(dialog.OnWndMsg(WM_PAINT, 0, 0, result)) << "default processing paints the dialog";
    EXPECT_EQ(StandIns().paintsBegun, 0);
    EXPECT_TRUE(StandIns().drawnIcons.empty());
}

struct CentringCase {
    const char* name;
    CRect client;
    int iconWidth;
    int iconHeight;
    CPoint origin;
};

void PrintTo(const CentringCase& c, std::ostream* out) { *out << c.name; }

// Each origin is (extent - icon + 1) / 2 with integer division. OddArea gives (161 - 32 + 1) / 2 =
// 65, and a 20 wide area gives (20 - 32 + 1) / 2 = -5, cut towards zero where rounding down would
// give -6. AreaNotAtOrigin uses just the width of 100, so its left edge of 10 is not added to the
// 34.
const CentringCase kCentringCases[] = {
    { "EvenArea", { 0, 0, 160, 40 }, 32, 32, { 64, 4 } },
    { "OddArea", { 0, 0, 161, 41 }, 32, 32, { 65, 5 } },
    { "OddIcon", { 0, 0, 100, 100 }, 31, 33, { 35, 34 } },
    { "AreaSameAsIcon", { 0, 0, 32, 32 }, 32, 32, { 0, 0 } },
    { "AreaSmallerThanIconCutsTowardsZero", { 0, 0, 20, 10 }, 32, 32, { -5, -10 } },
    { "AreaNotAtOrigin", { 10, 20, 110, 70 }, 32, 32, { 34, 9 } },
    { "EmptyArea", { 0, 0, 0, 0 }, 32, 32, { -15, -15 } },
};

class IconCentring : public testing::TestWithParam<CentringCase> {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }
};

TEST_P(IconCentring, MinimisedDialogDrawsItsIconCentred)
{
    const CentringCase& c = GetParam();
    StandIns().iconic = true;
    StandIns().clientRect = c.client;
    StandIns().iconWidth = c.iconWidth;
    StandIns().iconHeight = c.iconHeight;
    {
        // The inner block destroys the dialog before the checks, so they also cover whatever its
        // destruction records. No window is created, hence the handle set by hand.
        CFaxPromptDlg dialog(nullptr);
        dialog.m_hWnd = kHostWindow;
        LRESULT result = 0;
        EXPECT_TRUE(dialog.OnWndMsg(WM_PAINT, 0, 0, result));
    }
    const auto& sent = StandIns().sentMessages;
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, static_cast<UINT>(WM_ICONERASEBKGND));
    EXPECT_EQ(reinterpret_cast<HDC>(sent[0].wParam), kHostPaintDC);
    EXPECT_EQ(sent[0].lParam, 0);
    ASSERT_EQ(StandIns().drawnIcons.size(), 1u);
    const auto& drawn = StandIns().drawnIcons[0];
    EXPECT_EQ(drawn.x, c.origin.x);
    EXPECT_EQ(drawn.y, c.origin.y);
    EXPECT_EQ(drawn.icon, kHostIcon);
    EXPECT_EQ(drawn.window, kHostWindow);
    EXPECT_TRUE(drawn.whilePainting);
    EXPECT_EQ(StandIns().paintsEnded, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, IconCentring, testing::ValuesIn(kCentringCases),
                         [](const testing::TestParamInfo<CentringCase>& info) { return info.param.name; });

} // namespace
