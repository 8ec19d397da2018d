// The address boxes typed over digit by digit: the caret never leaves the
// digits, so no key the operator types is lost at the end of the box.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/common/hex_digit_field.h"

namespace vnt::ui {
namespace {

using after = hex_digit_field::after_last_digit;

// Each case starts with the caret on the first digit and types all its keys in one go. With wrap,
// the ninth key lands on the first digit again, giving 9234 5678 with the caret at 1. With stay,
// keys keep typing over position 10, the last digit after the two leading spaces. The lowercase a
// shows as A.
TEST(HexDigitField, EveryKeyReplacesADigit)
{
    const struct {
        const char* name;
        QString mask;
        after policy;
        QString start;
        QString keys;
        QString text;
        int caret;
    } cases[] = {
        {"wraps to the first digit", ">HHHH HHHH;0", after::wrap, "0000 0000", "12345678", "1234 5678", 0},
        {"the ninth key types over the first", ">HHHH HHHH;0", after::wrap, "0000 0000", "123456789", "9234 5678", 1},
        {"stays on the last digit", "  >HHHH HHHH", after::stay, "  0000 0000", "12345678", "  1234 5678", 10},
        {"further keys type over the last", "  >HHHH HHHH", after::stay, "  0000 0000", "123456789a", "  1234 567A",
         10},
        {"not a digit: nothing changes", ">HHHH HHHH;0", after::wrap, "0000 0000", "g", "0000 0000", 0},
    };
    for (const auto& c : cases) {
        hex_digit_field field(c.mask, c.policy);
        field.setText(c.start);
        // setText leaves the caret at the end, so it is put back on the first digit before typing.
        field.setCursorPosition(0);
        QTest::keyClicks(&field, c.keys);
        EXPECT_EQ(field.displayText().toStdString(), c.text.toStdString()) << c.name;
        EXPECT_EQ(field.cursorPosition(), c.caret) << c.name;
    }
}

// A click at x=390 in a box 400 pixels wide is past the text. The caret must stop at 8, the last
// digit, so the next key f replaces the 8.
TEST(HexDigitField, AClickPastTheEndSelectsTheLastDigit)
{
    hex_digit_field field(">HHHH HHHH;0", after::wrap);
    field.setText("1234 5678");
    field.resize(400, 30);
    field.show();
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(390, 15));
    EXPECT_EQ(field.cursorPosition(), 8);
    QTest::keyClicks(&field, "f");
    EXPECT_EQ(field.displayText().toStdString(), "1234 567F");
}

}  // namespace
}  // namespace vnt::ui
