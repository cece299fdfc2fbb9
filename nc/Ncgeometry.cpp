#include "Ncgeometry.h"

#include <utility>

namespace {

constexpr double InitialX = 0.0, InitialY = 0.0, InitialZ = 500.0;
constexpr double InitialDiameter = 10.0;
constexpr std::int32_t ToolDigits = 2;
// The modal state that entry 0 stands for; the G-code groups start with the same codes.
constexpr char16_t InitialBlockText[] = u"G90G00G17";

}  // namespace

qNcGeometry::qNcGeometry(std::u16string open1, std::u16string close1, std::u16string open2,
                         std::u16string close2)
    : OpenDelimiters{std::move(open1), std::move(open2)}, CloseDelimiters{std::move(close1), std::move(close2)} {
    SetInitialState();
}

void qNcGeometry::Reset() {
    const MachineBehaviour behaviour = behaviour_;
    const LineReading reading = block_.Reading();
    *this = qNcGeometry();
    SetBehaviour(behaviour);
    block_.SetReading(reading);
}

void qNcGeometry::SetInitialState() {
    qNcXYZIJK::AddValues(InitialX, InitialY, InitialZ, 0.0, 0.0, 0.0);
    qNcTool::AddValues(0, 0, 0, ToolDigits);
    XList.Add(InitialX);
    YList.Add(InitialY);
    ZList.Add(InitialZ);
    CenterXList.Add(0.0);
    CenterYList.Add(0.0);
    CenterZList.Add(0.0);
    RadiusList.Add(0.0);
    DiameterList.Add(InitialDiameter);
    BlockTextList.Add(InitialBlockText);
    CommentStateList.Add(NoComment);
    CommentTextList.AddRef(0);
    CodeTextList.AddRef(0);
    ClearExtents();
    XSeen = YSeen = ZSeen = false;
    ClearLengths();
    RapidFeed = 5000;
    ClearTimes();
    StartX = InitialX;
    StartY = InitialY;
    StartZ = InitialZ;
    StatisticsOn = true;
    newest_.Position = {InitialX, InitialY, InitialZ};
    newest_.Codes = StartCodes();
    newest_.Feed = ListEmptyValue;
    newest_.Diameter = InitialDiameter;
    newest_.CommentState = NoComment;
    BlockCount_ = 1;
}

void qNcGeometry::SetBehaviour(const MachineBehaviour& behaviour) {
    behaviour_ = behaviour;
    before_ = state_ = MachineState::AtStart(behaviour);
    figures_ = MoveFigures();
    lastArc_ = {};
    selectedTool_ = toolInUse_ = NoToolChanged;
    toolIndex_ = -1;
    announcedDiameter_ = 0.0;
}

void qNcGeometry::ForgetHistoryBefore(std::int32_t index) {
    qNcXYZIJK::ForgetBefore(index);
    qNcGCode::ForgetBefore(index);
    qNcTool::ForgetBefore(index);
    qNcFeed::ForgetBefore(index);
    for (qDoubleList* list : {&XList, &YList, &ZList, &CenterXList, &CenterYList, &CenterZList, &RadiusList, &DiameterList})
        list->ForgetBefore(index);
    CommentStateList.ForgetBefore(index);
    for (qTextList* list : {&BlockTextList, &CommentTextList, &CodeTextList}) list->ForgetBefore(index);
    // Every text kept from here on lies at or after the block text of index in the pool.
    if (index < BlockTextList.Count()) TextStore->DropBefore(BlockTextList.RefAt(index));
}

void qNcGeometry::ClearExtents() {
    MaxX = MaxY = MaxZ = NcUnset;
    MinX = MinY = MinZ = -NcUnset;
}

void qNcGeometry::ClearLengths() { RapidLength = LinearLength = ArcLength = 0.0; }

void qNcGeometry::ClearTimes() { RapidTime = LinearTime = ArcTime = 0.0; }
