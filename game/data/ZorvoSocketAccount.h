#pragma once
// Records of the account service's JSON answers: the login answer (also one entry of a friend
// list), friend lists, friend actions and linked sign-in platforms. Filled by the HTTP services.
// Never log token or session: they are secrets.

#include "game/core/JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::ZorvoSocket
{
struct UserData
{
    std::optional<std::string> token;   // session token for the game server; null until given
    std::optional<std::string> session; // session id; null until given
    bool success = false;
    bool saction = false;
    uint32_t saction_reason = 0;
    std::string account_id;
    uint32_t account_idx = 0;
    uint32_t account_type = 0;
    std::string account_status; // "U" deletion pending; "E" or "P" sanctioned; else normal
    std::string account_name;
    std::string account_pic_url;
    std::string sanction_sdate, sanction_edate;
    std::string visit_day;
    uint32_t visit_cnt = 0, visit_cnt2 = 0;
    uint32_t invite_type = 0;
    std::string invite_info;
    uint32_t sms_alarm = 0;
    uint32_t push_alarm = 0; // non-zero = accepts push messages
    uint32_t push_token_os = 0;
    std::string push_token;
    uint32_t curr_market = 0, os_type = 0, market = 0;
    std::string country, language;
    std::string reg_date, unreg_date;
    uint32_t cancel_unreg_cnt = 0;
    std::string last_login_date;
    std::optional<std::string> timezone; // null until given
    std::string created_at, updated_at;
};

struct UserDataCollection
{
    std::vector<UserData> users;
};

// Answer of a friend action.
struct StatusData
{
    bool Status = false;
};

// A sign-in platform linked to the account.
struct UserPlatform
{
    std::string platform_user_id, platform_type, account_id, created_at;
};

void ReadRecord(JsonFieldReader& in, UserData& out);
void ReadRecord(JsonFieldReader& in, UserDataCollection& out);
void ReadRecord(JsonFieldReader& in, StatusData& out);
void ReadRecord(JsonFieldReader& in, UserPlatform& out);
} // namespace zorvo::ZorvoSocket
