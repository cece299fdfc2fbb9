#include "ConstructGuard.h"

#include "LineCode.h"
#include "Ncword.h"
#include "Utility.h"

namespace {

enum class Effect {
    RefuseLine,       // the line itself cannot be converted
    LosePosition,     // from here on the program's coordinates no longer say where the machine is
    LengthOffset,     // the same, through a change of tool length offset
    WorkOffset,       // a work offset; a change away from the switch-over's loses the position
};

// One row per construct: the address, the range of its numbers, what it does to a program
// that runs incrementally, and the reason given to the operator.
struct Construct {
    char16_t Letter;
    double Low, High;
    Effect What;
    const char16_t* Reason;
};

constexpr char16_t ToolChange[] = u"工具交換 (M06) の後の位置はプログラムからは分かりません";
constexpr char16_t CannedCycle[] = u"固定サイクルは G91 では R 点と Z 点の意味が変わります";
constexpr char16_t CoordinateSetting[] = u"機械座標・座標系の設定 (G10, G52, G53, G92) は G91 では意味が変わります";
constexpr char16_t UnitChange[] = u"単位の切り替え (G20, G21) は変換できません";
constexpr char16_t Transformation[] = u"極座標・座標回転・スケーリング・ミラー (G16, G68, G51, G51.1) は変換できません";
constexpr char16_t Call[] = u"サブプログラム・マクロの呼び出し (M98, M99, G65, G66) は呼ばれた側まで G91 で動かします";

const Construct Constructs[] = {
    {u'M', 6, 6, Effect::RefuseLine, ToolChange},
    {u'G', 73, 74, Effect::RefuseLine, CannedCycle},
    {u'G', 76, 76, Effect::RefuseLine, CannedCycle},
    {u'G', 81, 89, Effect::RefuseLine, CannedCycle},
    {u'G', 10, 10, Effect::RefuseLine, CoordinateSetting},
    {u'G', 52, 53, Effect::RefuseLine, CoordinateSetting},
    {u'G', 92, 92, Effect::RefuseLine, CoordinateSetting},
    {u'G', 20, 21, Effect::RefuseLine, UnitChange},
    {u'G', 16, 16, Effect::RefuseLine, Transformation},
    {u'G', 51, 51.1, Effect::RefuseLine, Transformation},
    {u'G', 68, 68, Effect::RefuseLine, Transformation},
    {u'M', 98, 99, Effect::RefuseLine, Call},
    {u'G', 65, 66, Effect::RefuseLine, Call},
    {u'G', 28, 28, Effect::LosePosition, nullptr},
    {u'G', 30, 30, Effect::LosePosition, nullptr},
    {u'G', 43, 44, Effect::LengthOffset, nullptr},
    {u'G', 49, 49, Effect::LengthOffset, nullptr},
    {u'G', 54, 59.9, Effect::WorkOffset, nullptr},  // G54 to G59 and their extensions (G54.1)
};

constexpr char16_t OtherAxes[] = {u'A', u'B', u'C', u'U', u'V', u'W'};
constexpr char16_t OtherAxis[] = u"X, Y, Z 以外の軸 (A, B, C, U, V, W) の値は書き換えられません";
constexpr char16_t UnreadableAxis[] =
    u"軸の文字の後に数値が読めません (空白、小文字、数値なし)。G91 では書いたままの値で動きます";
constexpr char16_t IntermediatePoint[] = u"G90 での G28/G30 の中間点は G91 では意味が変わります";
constexpr char16_t CycleInForce[] = u"固定サイクルが G80 で解除されないまま軸が動きます";


std::u16string After(std::int32_t line, std::u16string_view event) {
    return LineNumberText(line) + u"の" + std::u16string(event) + u" の後の位置はプログラムからは分かりません";
}


}  // namespace

std::u16string ConstructGuard::Check(const LineFacts& line) {
    const std::u16string_view code = line.Code;
    const LetterIndex& letters = *line.Letters;
    bool referenceReturn = false;

    // Every G and M word of the code, against the table.
    for (char16_t address : {u'G', u'M'}) {
        for (std::size_t at = letters.Find(address); at != std::u16string_view::npos; at = code.find(address, at + 1)) {
            const std::u16string_view number = NumberTextAt(code, at);
            if (number.empty()) continue;
            const double value = NumberTextValue(number);
            for (const Construct& c : Constructs) {
                if (c.Letter != address || value < c.Low || value > c.High) continue;
                if (c.What == Effect::WorkOffset) {
                    workOffset_ = value;
                    if (line.AfterSwitchOver)
                        workOffsetLine_ =
                            value == switchOverWorkOffset_ ? 0 : (workOffsetLine_ ? workOffsetLine_ : line.Number);
                }
                if (!line.AfterSwitchOver) break;
                if (c.What == Effect::RefuseLine) return c.Reason;
                if (c.What == Effect::LosePosition) {
                    referenceReturn = true;
                    if (!referenceReturnLine_) referenceReturnLine_ = line.Number;
                }
                if (c.What == Effect::LengthOffset && !lengthOffsetLine_) lengthOffsetLine_ = line.Number;
                break;
            }
        }
    }
    if (!line.AfterSwitchOver) return {};

    for (char16_t axis : OtherAxes)
        if (letters.Has(axis)) return OtherAxis;

    const bool namesAxis = letters.Has(u'X') || letters.Has(u'Y') || letters.Has(u'Z');
    if (referenceReturn) {
        // Under G90 the point a reference return passes through is absolute.
        if (namesAxis && line.DistanceMode == 90) return IntermediatePoint;
    } else if (!line.Dwell) {
        for (char16_t axis : {u'X', u'Y', u'Z'}) {
            if (letters.HasLower(static_cast<char16_t>(axis - u'A' + u'a'))) return UnreadableAxis;
            const std::size_t at = letters.Find(axis);
            if (at != std::u16string_view::npos && !HasNumberAt(code, at)) return UnreadableAxis;
        }
    }

    if (!line.RewritesAxes) return {};
    if (line.CycleActive) return CycleInForce;
    if (referenceReturnLine_) return After(referenceReturnLine_, u"原点復帰 (G28, G30)");
    if (lengthOffsetLine_) return After(lengthOffsetLine_, u"工具長補正の変更 (G43, G44, G49)");
    if (workOffsetLine_) return After(workOffsetLine_, u"ワーク座標系の変更 (G54〜G59)");
    return {};
}
