#include "engine/core/Log.h"

namespace zorvo::log
{
LogChannel& Channel()
{
#ifdef NDEBUG
    constexpr Level start = Level::Warning;
#else
    constexpr Level start = Level::Info;
#endif
    // Never destroyed: see the header.
    static LogChannel* const channel = new LogChannel("zorvo", "[%H:%M:%S.%e] [%^%l%$] %v", start);
    return *channel;
}
} // namespace zorvo::log
