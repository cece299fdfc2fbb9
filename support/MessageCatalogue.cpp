// The texts of every message, in Japanese, as the shop reads them.

#include "Messages.h"
#include "Utility.h"

namespace {

// "12 行目", how a message names a line of the source.
std::u16string SourceLine(std::int32_t line) { return IntToText(line, 1) + u" 行目"; }

// The position after the event named is not known from the program.
std::u16string After(std::int32_t line, std::u16string_view event) {
    return SourceLine(line) + u"の" + std::u16string(event) + u" の後の位置はプログラムからは分かりません";
}

// Why a line cannot be converted: a clause, without the final stop.
std::u16string ReasonText(const Message& m) {
    switch (m.Reason) {
    case MessageCode::ToolChange: return u"工具交換 (M06) の後の位置はプログラムからは分かりません";
    case MessageCode::CannedCycle: return u"固定サイクルは G91 では R 点と Z 点の意味が変わります";
    case MessageCode::CoordinateSetting:
        return u"機械座標・座標系の設定 (G10, G52, G53, G92) は G91 では意味が変わります";
    case MessageCode::UnitChange: return u"単位の切り替え (G20, G21) は変換できません";
    case MessageCode::Transformation:
        return u"極座標・座標回転・スケーリング・ミラー (G16, G68, G51, G51.1) は変換できません";
    case MessageCode::SubprogramCall:
        return u"サブプログラム・マクロの呼び出し (M98, M99, G65, G66) は呼ばれた側まで G91 で動かします";
    case MessageCode::OtherAxis: return u"X, Y, Z 以外の軸 (A, B, C, U, V, W) の値は書き換えられません";
    case MessageCode::UnreadableAxis:
        return u"軸の文字の後に数値が読めません (空白、小文字、数値なし)。G91 では書いたままの値で動きます";
    case MessageCode::IntermediatePoint: return u"G90 での G28/G30 の中間点は G91 では意味が変わります";
    case MessageCode::CycleInForce: return u"固定サイクルが G80 で解除されないまま軸が動きます";
    case MessageCode::AfterReferenceReturn: return After(m.ReasonLine, u"原点復帰 (G28, G30)");
    case MessageCode::AfterLengthOffsetChange: return After(m.ReasonLine, u"工具長補正の変更 (G43, G44, G49)");
    case MessageCode::AfterWorkOffsetChange: return After(m.ReasonLine, u"ワーク座標系の変更 (G54〜G59)");
    case MessageCode::OpenCommentAtSwitchOver:
        return u"この行はコメントの途中で終わるため、次に入れる G91 がコメントになり、機械は G90 のままです";
    case MessageCode::PositionOutOfRange: return u"位置が大きすぎて書けません";
    case MessageCode::LowerCaseLetter:
        return u"小文字のアドレスは制御装置によって読み方が違います (大文字として読むもの、エラーにするもの)";
    case MessageCode::NestedComment:
        return u"コメントの中の '(' は新しいコメントを開きません。制御装置はコメントを最初の ')' で閉じます";
    case MessageCode::DuplicateAxisWord:
        return u"同じ軸の語が一つのブロックに二つあります。制御装置によって最初、最後、エラーと読み方が違います";
    case MessageCode::TwoCodesOfOneGroup:
        return u"同じグループの G コードが一つのブロックに二つあります。制御装置によってはエラーになります";
    case MessageCode::BlankInsideWord:
        return u"語の中に空白があり、制御装置は空白を詰めて読みます。書き換える語を書いたとおりに探せません";
    case MessageCode::OptionalSkip:
        return u"オプショナルブロックスキップ (/) のブロックは、スイッチによって実行されるかどうかが変わります";
    case MessageCode::UnknownCode:
        return u"コード表にない G・M コードがあり、機械がどう動くか分かりません";
    case MessageCode::UnknownWord:
        return u"変換の知らない語 (E、#、[ ] などの変数や式) があり、制御装置がどう読むか分かりません";
    case MessageCode::ProbeOrSkip:
        return u"スキップ・計測 (G31, G38) の後の位置は機械が何に触れるかで決まります";
    default: return {};
    }
}

std::u16string FileLine(const Message& m) { return u"ファイル " + m.File + u" の " + IntToText(m.Line, 1); }

}  // namespace

std::vector<std::u16string> MessageLines(const Message& m) {
    switch (m.Code) {
    case MessageCode::AbortCaptionRunning: return {u"強制終了"};
    case MessageCode::AbortCaptionIdle: return {u"終了"};
    case MessageCode::ConfirmAbort: return {u"Abort!!", u" ", u"強制終了します！"};
    case MessageCode::Converted: return {m.File, u"変換データを作成しました。"};
    case MessageCode::IncrementalBeforeAbsolute: return {u"G91の前に、\n 絶対座標系の位置決めが必要です。"};
    case MessageCode::LineRefused:
        return {SourceLine(m.Line) + u" '" + m.Text + u"' は G91 に変換できません。" + ReasonText(m) + u"。"};
    case MessageCode::CoordinatesRounded: {
        const std::u16string count = IntToText(m.Count, 1);
        return {SourceLine(m.Line) + u"から、座標が小数 " + count + u" 桁より細かく書かれています。変換した座標は小数 " +
                count + u" 桁に丸めます。"};
    }
    case MessageCode::CheckPositionDiffers:
        return {u"変換した結果を読み直すと、" + SourceLine(m.Line) + u"で機械の位置が元のプログラムと違います (" +
                std::u16string(1, m.Axis) + u": 元 " + FloatToText(m.Source, m.Count) + u"、変換後 " +
                FloatToText(m.Converted, m.Count) + u")。保存しません。"};
    case MessageCode::CheckCommentBroken:
        return {u"変換した結果を読み直すと、" + SourceLine(m.Line) + u"でコメントの括弧が合いません。保存しません。"};
    case MessageCode::CheckCannotFollow:
        return {u"変換した結果を読み直すと、" + SourceLine(m.Line) +
                u"で位置の分からない軸を G91 で動かすか、読めない語があります。保存しません。"};
    case MessageCode::CommentSyntaxError: return {u"コメント構文エラー"};
    case MessageCode::FileCannotOpen: return {u"ファイル " + m.File + u" は開けません。 " + m.Text + u" "};
    case MessageCode::FileCannotCreate: return {u"ファイル \"" + m.File + u"\" を作成できません。" + m.Text};
    case MessageCode::FileHasNul:
        return {FileLine(m) + u" 行目に NUL 文字 (0x00) があります。NC プログラムのテキストファイルではありません。"};
    case MessageCode::FileUndecodable:
        return {FileLine(m) + u" 行目は " + m.Name + u" として読めません。" +
                (m.Count == 1 ? u"ファイルの終わりで 1 バイト欠けています。" : u"")};
    case MessageCode::CodePageUnknown: return {u"文字コード " + m.Name + u" は使えません。"};
    case MessageCode::FileCannotEncode:
        return {u"ファイル \"" + m.File + u"\" を作成できません。元のプログラムの " + IntToText(m.Line, 1) + u" 行目に " +
                m.Name + u" で書けない文字があります。"};
    default: return {ReasonText(m)};
    }
}

std::u16string MessageText(const Message& message) {
    std::u16string text;
    for (const std::u16string& line : MessageLines(message)) {
        if (!text.empty()) text += u'\n';
        text += line;
    }
    return text;
}
