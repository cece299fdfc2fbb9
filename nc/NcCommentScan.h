#pragma once
// Comment splitting on one text, given the comment state the text starts from. The block
// model feeds it each line with the state of the line before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Comment state of a block.
inline constexpr std::int32_t NoComment = 0;      // no delimiter, not inside a comment
inline constexpr std::int32_t CommentClosed = 1;  // comments present, line ends outside them
inline constexpr std::int32_t CommentOpen = 2;    // line ends inside a comment
inline constexpr std::int32_t CommentError = -1;  // unbalanced or too deeply nested

struct CommentDelimiters {
    std::u16string_view Open1, Close1, Open2, Close2;
};

// State at the end of text for one comment kind, after previousState.
std::int32_t KindStatusAfter(std::u16string_view text, std::u16string_view open, std::u16string_view close,
                             std::int32_t previousState);
// Comments of one kind removed; startsInside: the text begins inside a comment. origins,
// when given, holds one entry per character of text and is cut in step with it.
std::u16string RemoveKindComments(std::u16string_view text, std::u16string_view open,
                                  std::u16string_view close, bool startsInside,
                                  std::vector<std::size_t>* origins = nullptr);
// Comments of one kind collected, delimiters included, joined without separator.
std::u16string ExtractKindComments(std::u16string_view text, std::u16string_view open,
                                   std::u16string_view close, bool startsInside);

// Both kinds: the second is looked at only when its open delimiter is set, and only on what
// the first leaves. previousState is the state of the line before; storedState the state the
// model holds for this line's index when the split is made.
std::int32_t CommentStatusOf(std::u16string_view text, const CommentDelimiters& d, std::int32_t previousState,
                             std::int32_t storedState);
std::u16string CommentTextOf(std::u16string_view text, const CommentDelimiters& d, std::int32_t storedState);
std::u16string CodeTextOf(std::u16string_view text, const CommentDelimiters& d, std::int32_t storedState);

// Position in text of the first occurrence of part in the code of the line, that is outside
// its comments, given the state stored before the line; npos when there is none.
std::size_t FindInCode(std::u16string_view text, std::u16string_view part, const CommentDelimiters& d,
                       std::int32_t storedState);
