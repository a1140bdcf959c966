#pragma once
// The kinds of the one shared message popup. Apart from COMMON, LOGIN and LOGOUT, each value is also
// the string-table id of the text the popup shows.

namespace zorvo
{
enum class eCOMMON_POPUP : int
{
    COMMON = 0,
    LOGIN = 1,
    LOGOUT = 2,
    QUIT_GAME = 10220,
    BAG_SLOT_FULL = 10303,
    BAG_WINDOW_CLOSE_DEL = 10318,
    ALREADY_LINKED_CURRENT_ACCOUNT_LOGOUT = 10324,
    ACCOUNT_DELETE = 10325,
    SAME_ACCOUNT_LOGIN = 50426,
    ALREADY_LINKED = 60001,
    RETENTION_EXCEEDED = 60011,
    TUTORIAL_COMPLETE = 70042,
};
} // namespace zorvo
