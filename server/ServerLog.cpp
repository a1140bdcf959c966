/*
 * Creates the server's log channel on first use and never destroys it.
 */
#include "server/ServerLog.h"

namespace zorvo::server::log
{
LogChannel& Channel()
{
    static LogChannel* const channel =
        new LogChannel("zorvo-server", "[%H:%M:%S.%e] [server] [%^%l%$] %v", Level::Info);
    return *channel;
}
} // namespace zorvo::server::log
