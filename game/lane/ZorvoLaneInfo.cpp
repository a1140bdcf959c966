#include "game/lane/ZorvoLaneInfo.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoLaneInfo)
} // namespace zorvo
