#pragma once
// What the matching and result dialogs share: the selected stage's facts, figures grouped in threes
// with a sign for gains, the reward bag's icon by grade, and the lane's double-stake flag. Each query
// gives a safe default without the data model, the table or a lane. Main thread only.

#include "game/core/ZorvoResourceManager.h"
#include "game/data/DataEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvo::dialogs
{
// The stage the player chose (10001 without the data model).
int SelectedStage();
// A text column of a stage (NAME_FRONT, NAME_BACK); "" when unknown.
std::string StageText(int stageId, eALLEY_DATA column);
// A number column of a stage (BET_MONEY, WIN_TROPHY...); 0 when unknown.
int64_t StageNumber(int stageId, eALLEY_DATA column);
// Grouped in threes with commas ("-1,500").
std::string Grouped(int64_t value);
// Grouped, with "+" before a positive value ("+1,500", "0", "-20").
std::string Signed(int64_t value);
// The icon name of a reward bag grade (AMATEUR 0 to REGEND 4); none for any other value (-1: no bag).
std::optional<std::string> BagIconName(int grade);
ZorvoSprite BagIcon(int grade);
// The running lane's double-stake mode (false without a lane).
bool IsDoubleMode();
// A one-time analytics event with the login parameter (the tutorial's steps).
void TutorialEvent(const std::string& name);
} // namespace zorvo::dialogs
