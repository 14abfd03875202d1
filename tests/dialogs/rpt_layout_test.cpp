#include "dialogs/rpt_layout.h"
#include "std32.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace rpt = std32::rpt;

TEST(RptDialogLayout, ScaleIsTruncatedThousandthsInSinglePrecision) {
    // A client area of 417 x 103 pixels: 417000 / 278 = 1500, 103000 / 63 = 1634.
    rpt::Scale scale = rpt::scaleFor(417, 103);
    // The expected factor is built by the same float product, because the comparison is exact.
    EXPECT_EQ(scale.horizontal, 1500 * 0.001f);
    EXPECT_EQ(scale.vertical, 1634 * 0.001f);
    // Each coordinate is truncated after the product: 1.634f * 42 = 68.6..., 1.5f * 157 = 235.5.
    rpt::Rect pixels = rpt::toPixels(rpt::buttonSlot(2, 0), scale);
    EXPECT_EQ(pixels.x, 235);
    EXPECT_EQ(pixels.y, static_cast<int>(42 * (1634 * 0.001f)));
    EXPECT_EQ(pixels.y, 68);
    EXPECT_EQ(pixels.width, 82);
    // The size is scaled by itself, not taken from scaled edges: 14 * 1.634 = 22.8 gives 22, while
    // the edges at 91 and 68 would give 23.
    EXPECT_EQ(pixels.height, 22);
    rpt::Point icon = rpt::toPixels(rpt::kIconPosition, scale);
    EXPECT_EQ(icon.x, 10);
    EXPECT_EQ(icon.y, 26);
}

TEST(RptDialogLayout, ProductsAreRoundedToSinglePrecisionBeforeTruncation) {
    // 327000 / 278 = 1176; 1.176f * 125 rounds up to 147 in single precision, while the unrounded
    // product lies just below it.
    rpt::Scale scale = rpt::scaleFor(327, 63);
    EXPECT_EQ(rpt::toPixels(rpt::buttonSlot(3, 0), scale).x, 147);
    // 654000 / 278 truncates to 2352, twice the factor above, so the same edge is met at 294; an
    // unrounded product would give 293.
    EXPECT_EQ(rpt::toPixels(rpt::buttonSlot(3, 0), rpt::scaleFor(654, 63)).x, 294);
}

TEST(RptDialogLayout, UnitScaleKeepsTheTableAsItIs) {
    rpt::Scale scale = rpt::scaleFor(278, 63);
    // With an icon the text starts 16 units further right and is 16 narrower, so its right edge
    // stays at 267.
    rpt::Rect text = rpt::toPixels(rpt::messageTextRect(true), scale);
    EXPECT_EQ(text.x, 23);
    EXPECT_EQ(text.width, 244);
    text = rpt::toPixels(rpt::messageTextRect(false), scale);
    EXPECT_EQ(text.x, 7);
    EXPECT_EQ(text.width, 260);
}

TEST(RptDialogLayout, ButtonSetsShowTheirButtonsLeftToRight) {
    struct Case {
        int flags;
        std::vector<int> ids;
    } cases[] = {
        {0, {3}},    {1, {3, 6}},    {2, {7, 1004, 8}}, {3, {4, 5, 6}},
        {4, {4, 5}}, {5, {1004, 6}}, {0x124, {4, 5}},   {0x35, {1004, 6}},
    };
    for (const Case& c : cases) {
        const rpt::ButtonSet* set = rpt::buttonSetOf(c.flags);
        ASSERT_NE(set, nullptr) << c.flags;
        // Only the first count entries of the array belong to the set.
        EXPECT_EQ(std::vector<int>(set->leftToRight.begin(), set->leftToRight.begin() + set->count),
                  c.ids)
            << c.flags;
        // The mask shows exactly these buttons.
        std::set<int> shown;
        for (const rpt::MaskedButton& button : rpt::kMaskedButtons) {
            if (set->mask & button.bit)
                shown.insert(button.id);
        }
        EXPECT_EQ(shown, std::set<int>(c.ids.begin(), c.ids.end())) << c.flags;
    }
    // The low four bits choose the set: with three, 8 would pass for set 0.
    for (int flags : {6, 7, 8, 15})
        EXPECT_EQ(rpt::buttonSetOf(flags), nullptr) << flags;
}

TEST(RptDialogLayout, IconsAreTheFourSystemIcons) {
    using std32::os::Icon;
    struct Case {
        int flags;
        Icon icon;
    } cases[] = {{0x00, Icon::none},        {0x10, Icon::stop},        {0x24, Icon::question},
                 {0x30, Icon::exclamation}, {0x41, Icon::information}, {0x50, Icon::none},
                 {0xF0, Icon::none},        {0x110, Icon::stop}};
    for (const Case& c : cases)
        EXPECT_EQ(rpt::knownIconOf(c.flags), c.icon) << c.flags;
}

// Which button answers what is shown on the real dialog; here what else ends it.
TEST(RptDialogLayout, OnlyButtonsAndTheCancelCommandEndTheDialog) {
    struct Case {
        int control;
        int answer;
    } cases[] = {
        {1002, 0}, // the check box
        {1001, 0}, // the message text
        {1, 0},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rpt::answerForCommand({false, c.control}, STD_MB_YESNOCANCEL), c.answer)
            << c.control;
    EXPECT_EQ(rpt::answerForCommand({true, 0}, STD_MB_YESNOCANCEL), 2); // the cancel command
}

// Escape and the close box answer only what the box offers, as the platform's message box does.
TEST(RptDialogLayout, TheCancelCommandAnswersWhatTheButtonsOffer) {
    struct Case {
        int buttons;
        int answer;
    } cases[] = {
        {STD_MB_OK, 1},
        {STD_MB_OKCANCEL, 2},
        {STD_MB_ABORTRETRYIGNORE, 0},
        {STD_MB_YESNOCANCEL, 2},
        {STD_MB_YESNO, 0},
        {STD_MB_RETRYCANCEL, 2},
        {6, 2}, // beyond the six sets: the template's buttons, Cancel among them
    };
    for (const Case& c : cases)
        EXPECT_EQ(rpt::answerForCommand({true, 0}, c.buttons | STD_MB_ICONQUESTION), c.answer)
            << c.buttons;
}

} // namespace
