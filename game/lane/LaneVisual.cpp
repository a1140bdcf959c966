#include "game/lane/LaneVisual.h"

namespace zorvo
{
ZORVO_CLASS_INFO(LaneVisual)
} // namespace zorvo
