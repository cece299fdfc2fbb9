#include <gtest/gtest.h>

#include "Messages.h"
#include "Utf.h"

// Every code has its text, so that no message reaches the operator empty.
TEST(MessageCatalogueTest, EveryCodeHasAText) {
    for (int code = static_cast<int>(MessageCode::AbortCaptionRunning);
         code <= static_cast<int>(MessageCode::FileCannotEncode); ++code) {
        Message message;
        message.Code = static_cast<MessageCode>(code);
        message.Reason = static_cast<MessageCode>(code);
        EXPECT_FALSE(MessageText(message).empty()) << code;
    }
}

// A refused line's message is made of the line and its reason; the reason's earlier line is named.
TEST(MessageCatalogueTest, ARefusedLineNamesTheLineAndTheReason) {
    Message message;
    message.Code = MessageCode::LineRefused;
    message.Line = 12;
    message.Text = u"G90 G00 X10.";
    message.Reason = MessageCode::AfterReferenceReturn;
    message.ReasonLine = 7;
    EXPECT_EQ(Utf16ToUtf8(MessageText(message)),
              "12 行目 'G90 G00 X10.' は G91 に変換できません。7 行目の原点復帰 (G28, G30) の後の位置はプログラムからは"
              "分かりません。");
}
