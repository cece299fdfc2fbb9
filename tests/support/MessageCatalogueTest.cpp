#include <gtest/gtest.h>

#include "Messages.h"
#include "Utf.h"

// Every code has its text in every language, so that no message reaches the operator empty,
// and its one-line form for the command line holds no line break.
TEST(MessageCatalogueTest, EveryCodeHasATextInEveryLanguage) {
    for (const Language language : {Language::Japanese, Language::English}) {
        SetMessageLanguage(language);
        for (int code = static_cast<int>(MessageCode::AbortCaptionRunning);
             code <= static_cast<int>(MessageCode::FolderProgramAmbiguous); ++code) {
            Message message;
            message.Code = static_cast<MessageCode>(code);
            message.Reason = static_cast<MessageCode>(code);
            message.File = u"P.NC";
            EXPECT_FALSE(MessageText(message).empty()) << code;
            EXPECT_EQ(MessageBody(message).find(u'\n'), std::u16string::npos) << code;
        }
    }
    SetMessageLanguage(Language::Japanese);
}

// A refused line's message is made of the line and its reason.
TEST(MessageCatalogueTest, ARefusedLineNamesTheLineAndTheReason) {
    Message message;
    message.Code = MessageCode::LineRefused;
    message.Line = 12;
    message.Text = u"G33 Z-10. F1.5";
    message.Reason = MessageCode::Threading;
    EXPECT_EQ(Utf16ToUtf8(MessageText(message)),
              "12 行目 'G33 Z-10. F1.5' は G91 に変換できません。ねじ切り (G33) の送りは主軸の回転に同期し、変換できません。");
}

// A warning about a stretch copied as written names where it starts, the event that is its
// reason, and the setting that would convert it.
TEST(MessageCatalogueTest, AStretchCopiedAsWrittenNamesItsReasonAndTheSetting) {
    Message message;
    message.Code = MessageCode::ModeUnknownAfter;
    message.Line = 20;
    message.ReasonLine = 18;
    const std::string text = Utf16ToUtf8(MessageText(message));
    EXPECT_EQ(text.rfind("20 行目から、18 行目の工具交換", 0), 0u) << text;
    EXPECT_NE(text.find("工具交換で G90/G91 が変わらない"), std::string::npos) << text;
}
