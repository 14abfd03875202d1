#include "dialogs/rpt_layout.h"

#include "std32.h"

#include <iterator>

namespace std32::rpt {

namespace {

constexpr ButtonSet kButtonSets[] = {
    {0x01, 1, {kOkId}},
    {0x03, 2, {kOkId, kCancelId}},
    {0x1C, 3, {kStopId, kRetryId, kIgnoreId}},
    {0x62, 3, {kYesId, kNoId, kCancelId}},
    {0x60, 2, {kYesId, kNoId}},
    {0x0A, 2, {kRetryId, kCancelId}},
};

constexpr Rect kOneButton[] = {{194, 42, 76, 14}};
constexpr Rect kTwoButtons[] = {{157, 42, 55, 14}, {216, 42, 55, 14}};
constexpr Rect kThreeButtons[] = {{125, 42, 46, 14}, {175, 42, 46, 14}, {225, 42, 46, 14}};

constexpr unsigned kOkBit = 0x01;
constexpr unsigned kCancelBit = 0x02;

struct Command {
    int id;
    int answer;
};
// Stop answers Abort.
constexpr Command kCommands[] = {{kOkId, 1},     {kCancelId, 2}, {kStopId, 3}, {kRetryId, 4},
                                 {kIgnoreId, 5}, {kYesId, 6},    {kNoId, 7}};

// Rounds a product to single precision, as the arithmetic demands. The 32-bit build computes
// in the x87's wider registers, and GCC keeps their excess precision across assignments to
// float variables; only a store to memory rounds it. Without it a client area 327 pixels wide
// puts the first of three buttons at pixel 146 instead of 147.
float single(float product) {
    volatile float stored = product;
    return stored;
}

float factor(int pixels, int units) {
    float thousandths = static_cast<float>(pixels * 1000 / units);
    return single(thousandths * 0.001f);
}

int scaled(int units, float factor) {
    return static_cast<int>(single(static_cast<float>(units) * factor));
}

} // namespace

Scale scaleFor(int clientWidth, int clientHeight) {
    return {factor(clientWidth, kTemplateWidth), factor(clientHeight, kTemplateHeight)};
}

Rect toPixels(const Rect& units, Scale scale) {
    return {scaled(units.x, scale.horizontal), scaled(units.y, scale.vertical),
            scaled(units.width, scale.horizontal), scaled(units.height, scale.vertical)};
}

Point toPixels(const Point& units, Scale scale) {
    return {scaled(units.x, scale.horizontal), scaled(units.y, scale.vertical)};
}

const ButtonSet* buttonSetOf(int flags) {
    unsigned set = static_cast<unsigned>(flags) & 0xF;
    return set < std::size(kButtonSets) ? &kButtonSets[set] : nullptr;
}

Rect buttonSlot(int count, int i) {
    switch (count) {
    case 1:
        return kOneButton[i];
    case 2:
        return kTwoButtons[i];
    default:
        return kThreeButtons[i];
    }
}

os::Icon knownIconOf(int flags) {
    switch (flags & 0xF0) {
    case STD_MB_ICONSTOP:
        return os::Icon::stop;
    case STD_MB_ICONQUESTION:
        return os::Icon::question;
    case STD_MB_ICONEXCLAMATION:
        return os::Icon::exclamation;
    case STD_MB_ICONINFORMATION:
        return os::Icon::information;
    default:
        return os::Icon::none;
    }
}

Rect messageTextRect(bool withIcon) {
    return withIcon ? Rect{23, 12, 244, 22} : Rect{7, 12, 260, 22};
}

int answerForCommand(os::DialogCommand command, int flags) {
    // The platform's cancel command (Escape, the close box) answers as the platform's own
    // message box does: Cancel where there is a Cancel button, OK on a box of OK alone, and
    // nothing on any other box, which never offered Cancel. A button set beyond the six shows
    // the template's buttons, Cancel among them.
    if (command.isCancel) {
        const ButtonSet* set = buttonSetOf(flags);
        if (!set || (set->mask & kCancelBit))
            return STD_IDCANCEL;
        return set->mask == kOkBit ? STD_IDOK : 0;
    }
    for (const Command& known : kCommands) {
        if (known.id == command.controlId)
            return known.answer;
    }
    return 0;
}

} // namespace std32::rpt
