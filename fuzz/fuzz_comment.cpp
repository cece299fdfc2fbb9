// Comment removal, extraction and state with arbitrary delimiters and texts.
//
// Input: byte 0 packs the lengths (0 to 3) of the four delimiters, two bits each (first
// open, first close, second open, second close); byte 1 the length (0 to 7) of a text to
// look for in the code and the state the text starts from; then the delimiters, the sought
// text and the block text, each byte one code unit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "NcCommentScan.h"
#include "Ncgeometry.h"
#include "ReferenceCommentScan.h"
#include "Services.h"

namespace {

bool IsCommentState(std::int32_t state) { return state >= CommentError && state <= CommentOpen; }

std::u16string Take(std::string_view& bytes, std::size_t count) {
    const std::string_view part = bytes.substr(0, count);
    bytes.remove_prefix(part.size());
    return Widen(part);
}

// Removal with origins keeps one origin per character left, each pointing at that
// character in the text; the plain removal gives the same text. The scans agree with their
// direct form, origins included.
void CheckScans(std::u16string_view text, std::u16string_view open, std::u16string_view close, bool inside) {
    std::vector<std::size_t> origins(text.size());
    for (std::size_t i = 0; i < origins.size(); ++i) origins[i] = i;
    std::vector<std::size_t> referenceOrigins = origins;
    const std::u16string code = RemoveKindComments(text, open, close, inside, &origins);
    FUZZ_CHECK(code == reference::RemoveKindComments(text, open, close, inside, &referenceOrigins));
    FUZZ_CHECK(origins == referenceOrigins);
    FUZZ_CHECK(code == RemoveKindComments(text, open, close, inside));
    FUZZ_CHECK(origins.size() == code.size());
    for (std::size_t k = 0; k < code.size(); ++k) {
        FUZZ_CHECK(origins[k] < text.size() && text[origins[k]] == code[k]);
        FUZZ_CHECK(k == 0 || origins[k] > origins[k - 1]);
    }
    FUZZ_CHECK(ExtractKindComments(text, open, close, inside) ==
               reference::ExtractKindComments(text, open, close, inside));
    for (const std::int32_t previous : {NoComment, CommentClosed, CommentOpen, CommentError, 7}) {
        FUZZ_CHECK(KindStatusAfter(text, open, close, previous) ==
                   reference::KindStatusAfter(text, open, close, previous));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const unsigned lengths = static_cast<unsigned char>(bytes[0]);
    const unsigned extra = static_cast<unsigned char>(bytes[1]);
    bytes.remove_prefix(2);

    const std::u16string open1 = Take(bytes, lengths & 3u);
    const std::u16string close1 = Take(bytes, (lengths >> 2) & 3u);
    const std::u16string open2 = Take(bytes, (lengths >> 4) & 3u);
    const std::u16string close2 = Take(bytes, (lengths >> 6) & 3u);
    const std::u16string part = Take(bytes, extra & 7u);
    // Beyond the four states, one value no block holds: an unknown state counts as an error.
    constexpr std::int32_t States[] = {NoComment, CommentClosed, CommentOpen, CommentError, 7};
    const std::int32_t previous = States[(extra >> 3) % 5];
    const std::u16string text = Widen(bytes);

    for (const bool inside : {false, true}) {
        CheckScans(text, open1, close1, inside);
        CheckScans(text, open2, close2, inside);
    }
    (void)RemoveComment(text, open1, close1);
    FUZZ_CHECK(IsCommentState(KindStatusAfter(text, open1, close1, previous)));

    const CommentDelimiters d{open1, close1, open2, close2};
    FUZZ_CHECK(IsCommentState(CommentStatusOf(text, d, previous, previous)));
    (void)CommentTextOf(text, d, previous);
    (void)CodeTextOf(text, d, previous);
    const std::size_t at = FindInCode(text, part, d, previous);
    FUZZ_CHECK(at == std::u16string::npos || std::u16string_view(text).substr(at, part.size()) == part);

    // The model's own members over the same text, after a line that leaves the state set.
    ScopedServices services([](std::u16string_view) {}, [](int) {});
    qNcGeometry model(open1, close1, open2, close2);
    model.AddBlock(text);
    model.AddBlock(text);
    for (const std::int32_t i : {0, 1, 2}) {
        FUZZ_CHECK(IsCommentState(model.CommentStatus(i)));
        (void)model.CommentText(i);
        (void)model.CodeText(i);
        FUZZ_CHECK(IsCommentState(model.CommentKindStatus(text, open1, close1, i)));
        (void)model.ExtractComment(text, open2, close2, i);
        (void)model.RemoveBlockComment(text, open2, close2, i);
    }
    return 0;
}
