/*
 * Copies the account service's JSON answers into plain records, one ReadRecord overload per record
 * type. Reader and record both come from the caller, so nothing is kept between calls. A user list
 * passes each entry to the same UserData overload that reads a single answer.
 */
#include "game/data/ZorvoSocketAccount.h"

// #field turns the member's name into the JSON key, so renaming a member also changes the key that
// is read; spellings such as saction have to stay.
#define ZORVO_READ(field) in.Read(#field, out.field)

namespace zorvo::ZorvoSocket
{
void ReadRecord(JsonFieldReader& in, UserData& out)
{
    ZORVO_READ(token);
    ZORVO_READ(session);
    ZORVO_READ(success);
    ZORVO_READ(saction);
    ZORVO_READ(saction_reason);
    ZORVO_READ(account_id);
    ZORVO_READ(account_idx);
    ZORVO_READ(account_type);
    ZORVO_READ(account_status);
    ZORVO_READ(account_name);
    ZORVO_READ(account_pic_url);
    ZORVO_READ(sanction_sdate);
    ZORVO_READ(sanction_edate);
    ZORVO_READ(visit_day);
    ZORVO_READ(visit_cnt);
    ZORVO_READ(visit_cnt2);
    ZORVO_READ(invite_type);
    ZORVO_READ(invite_info);
    ZORVO_READ(sms_alarm);
    ZORVO_READ(push_alarm);
    ZORVO_READ(push_token_os);
    ZORVO_READ(push_token);
    ZORVO_READ(curr_market);
    ZORVO_READ(os_type);
    ZORVO_READ(market);
    ZORVO_READ(country);
    ZORVO_READ(language);
    ZORVO_READ(reg_date);
    ZORVO_READ(unreg_date);
    ZORVO_READ(cancel_unreg_cnt);
    ZORVO_READ(last_login_date);
    ZORVO_READ(timezone);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}

void ReadRecord(JsonFieldReader& in, UserDataCollection& out)
{
    in.ReadList("users", out.users, [](JsonFieldReader& item, UserData& user) { ReadRecord(item, user); });
}

void ReadRecord(JsonFieldReader& in, StatusData& out)
{
    // Read from "Status" with a capital S, unlike the lower-case keys of the other records.
    ZORVO_READ(Status);
}

void ReadRecord(JsonFieldReader& in, UserPlatform& out)
{
    ZORVO_READ(platform_user_id);
    ZORVO_READ(platform_type);
    ZORVO_READ(account_id);
    ZORVO_READ(created_at);
}
} // namespace zorvo::ZorvoSocket
