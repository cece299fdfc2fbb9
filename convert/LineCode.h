#pragma once
// The code of a source line: the line outside its parentheses comments, split as the block
// model splits it, with the comment state the line begins in.

#include <cstdint>
#include <string>
#include <string_view>

#include "Ncword.h"

// "N 行目", how messages name a source line.
std::u16string LineNumberText(std::int32_t line);
// Whether the line holds a parenthesis, so that comments need looking at.
bool HasParenthesis(std::u16string_view line);
// A view of line when it holds no parenthesis, otherwise of buffer.
std::u16string_view CodeOfLine(std::u16string_view line, std::int32_t stateBefore, std::u16string& buffer);
// Whether the code names the axis letter as the run rewrites it: a reference return never does.
bool CodeNamesAxis(const LetterIndex& code, char16_t letter);
// Whether the code is a dwell (G04), whose X is a time.
bool CodeIsDwell(std::u16string_view code, const LetterIndex& letters);
