/*
 * Hands out the one PushMessagingMgr, built on the first call.
 */
#include "game/services/PushMessagingMgr.h"

namespace zorvo
{
PushMessagingMgr& PushMessagingMgr::Instance()
{
    static PushMessagingMgr manager;
    return manager;
}
} // namespace zorvo
