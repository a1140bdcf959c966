/*
 * Answers small questions for dialogs: stage facts from the data model, figures as text, bag icons
 * and the lane's double mode. Missing data turns into a plain default, so callers can show the
 * result without checking first.
 */
#include "game/ingame_ui/DialogSupport.h"

#include "engine/core/Value.h"
#include "game/core/ZorvoGlobal.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/services/AnalyticsMgr.h"

#include <array>
#include <cstdint>

namespace zorvo::dialogs
{
int SelectedStage()
{
    return ZorvoNetData::Static ? ZorvoNetData::STAGE_INFO().GetSelectedStageID() : 10001;
}

// A column that holds another kind of value gives "" too; numbers are not turned into text.
std::string StageText(int stageId, eALLEY_DATA column)
{
    if (ZorvoNetData::Static == nullptr)
        return {};
    const Value v = ZorvoNetData::STAGE_INFO().GetStageInfo(stageId, column);
    return v.GetKind() == Value::Kind::String ? v.AsString() : std::string();
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Text gives 0 even if it spells
// a number.
int64_t StageNumber(int stageId, eALLEY_DATA column)
{
    if (ZorvoNetData::Static == nullptr)
        return 0;
    const Value v = ZorvoNetData::STAGE_INFO().GetStageInfo(stageId, column);
    switch (v.GetKind())
    {
    case Value::Kind::Int:
        return v.AsInt();
    case Value::Kind::Float:
        return static_cast<int64_t>(v.AsFloat());
    case Value::Kind::Double:
        return static_cast<int64_t>(v.AsDouble());
    default:
        return 0;
    }
}

// INT64_MIN has no positive counterpart, so negating it would overflow; it goes to the grouping
// call unchanged.
std::string Grouped(int64_t value)
{
    // Losses are grouped as gains are, after their sign.
    if (value < 0 && value > INT64_MIN)
        return "-" + ZorvoGlobal::SeperateText3UnitByComma(-value);
    return ZorvoGlobal::SeperateText3UnitByComma(value);
}

// Adds just the plus, since Grouped already writes the minus.
std::string Signed(int64_t value)
{
    return value > 0 ? "+" + Grouped(value) : Grouped(value);
}

std::optional<std::string> BagIconName(int grade)
{
    // By eREWARD_BAG_GRADE. looked up by resource name: keep as written
    static const std::array<const char*, 5> names = {"Amateur bag", "Professional bag", "Expert bag",
                                                     "Master bag", "Legend bag"};
    // Grade 4 gives the last name; 5 and -1 give none. The range check must come before the cast,
    // which would turn -1 into a huge index.
    if (grade < 0 || grade >= static_cast<int>(names.size()))
        return std::nullopt;
    return names[static_cast<size_t>(grade)];
}

ZorvoSprite BagIcon(int grade)
{
    const std::optional<std::string> name = BagIconName(grade);
    return name ? ZorvoResourceManager::GetRewardIconFromResources(*name) : ZorvoSprite{};
}

bool IsDoubleMode()
{
    return ZorvoLaneMaster::Static != nullptr && ZorvoLaneMaster::Static->IsDoubleMode;
}

void TutorialEvent(const std::string& name)
{
    AnalyticsMgr::Instance().SendLogManyParamEvent(true, name, true, "");
}
} // namespace zorvo::dialogs
