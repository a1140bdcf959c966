/*
 * Fills the game message records from decoded JSON, one ReadRecord overload per record type.
 * ReadRecordFrom in the header creates a default record, wraps the JSON value in a reader and lets
 * the record's type pick the overload here. Records that hold lists call back into the overload of
 * the element type, so a change to UserItem or UserRank reaches the records that contain them. The
 * functions share no state and only move values; totals and differences are taken as sent.
 */
#include "game/data/ZorvoSocketMessages.h"

// The member's name doubles as the wire key, so spellings such as turky_cnt, reflash_cnt and
// archieved are part of the message format and cannot be corrected on the C++ side alone.
#define ZORVO_READ(field) in.Read(#field, out.field)
// For members whose name differs from the wire key: ZORVO_READ_KEY("deal", coin_deal) becomes
// in.Read("deal", out.coin_deal). Such a member can be renamed without touching the format.
#define ZORVO_READ_KEY(key, field) in.Read(key, out.field)

namespace zorvo::ZorvoSocket
{
void ReadRecord(JsonFieldReader& in, UserInfo& out)
{
    ZORVO_READ(account_id);
    ZORVO_READ(name);
    ZORVO_READ(name_cnt);
    ZORVO_READ(pic_url);
    ZORVO_READ(country);
    ZORVO_READ(tour);
    ZORVO_READ(league);
    ZORVO_READ(gold);
    // Goes to a 64-bit member: a balance may reach 9 999 999 999, while 32 unsigned bits end at 4
    // 294 967 295.
    ZORVO_READ(coin);
    ZORVO_READ(all_coin);
    ZORVO_READ(star);
    ZORVO_READ(win_cnt);
    ZORVO_READ(lose_cnt);
    ZORVO_READ(extra_cnt);
    ZORVO_READ(play_cnt);
    ZORVO_READ(win_ratio);
    ZORVO_READ(win_straight);
    ZORVO_READ(spare_cnt);
    ZORVO_READ(strike_cnt);
    ZORVO_READ(double_cnt);
    ZORVO_READ(turky_cnt);
    ZORVO_READ(four_cnt);
    ZORVO_READ(five_cnt);
    ZORVO_READ(six_cnt);
    ZORVO_READ(seven_cnt);
    ZORVO_READ(eight_cnt);
    ZORVO_READ(nine_cnt);
    ZORVO_READ(perfect_cnt);
    ZORVO_READ(elo);
    // remote comes from the match answer's "opp_remote", outside this record.
}

void ReadRecord(JsonFieldReader& in, UserItem& out)
{
    ZORVO_READ(item_type);
    ZORVO_READ(item_id);
    ZORVO_READ(item_level);
    ZORVO_READ(item_before_qty);
    ZORVO_READ(item_qty);
    ZORVO_READ(item_equip);
}

void ReadRecord(JsonFieldReader& in, UserAlley& out)
{
    ZORVO_READ(alley);
    ZORVO_READ(star);
    ZORVO_READ(play_cnt);
}

void ReadRecord(JsonFieldReader& in, UserChest& out)
{
    ZORVO_READ(free_cnt);
    ZORVO_READ(free_time);
    ZORVO_READ(free_gold);
    ZORVO_READ(free_id);
    ZORVO_READ(vic_cnt);
    // The slots arrive as flat numbered keys, not as a list. Slot 3, for example, is spread over
    // slot_status3, slot_id3, slot_time3, slot_gold3 and slot_ad3, so another slot would need a
    // line in each group.
    ZORVO_READ(slot_status0);
    ZORVO_READ(slot_status1);
    ZORVO_READ(slot_status2);
    ZORVO_READ(slot_status3);
    ZORVO_READ(slot_status4);
    ZORVO_READ(slot_id0);
    ZORVO_READ(slot_id1);
    ZORVO_READ(slot_id2);
    ZORVO_READ(slot_id3);
    ZORVO_READ(slot_id4);
    ZORVO_READ(slot_time0);
    ZORVO_READ(slot_time1);
    ZORVO_READ(slot_time2);
    ZORVO_READ(slot_time3);
    ZORVO_READ(slot_time4);
    ZORVO_READ(slot_gold0);
    ZORVO_READ(slot_gold1);
    ZORVO_READ(slot_gold2);
    ZORVO_READ(slot_gold3);
    ZORVO_READ(slot_gold4);
    // Only slot 0 has a coin field; the other groups run from 0 to 4.
    ZORVO_READ(slot_coin0);
    ZORVO_READ(slot_ad0);
    ZORVO_READ(slot_ad1);
    ZORVO_READ(slot_ad2);
    ZORVO_READ(slot_ad3);
    ZORVO_READ(slot_ad4);
}

void ReadRecord(JsonFieldReader& in, UserStore& out)
{
    ZORVO_READ(item1);
    ZORVO_READ(item1_gold);
    ZORVO_READ(item1_qty);
    ZORVO_READ(item2);
    ZORVO_READ(item2_gold);
    ZORVO_READ(item2_qty);
    ZORVO_READ(item3);
    ZORVO_READ(item3_gold);
    ZORVO_READ(item3_qty);
    // Despite the "date" in its key, the value lands in a float member counted in seconds.
    ZORVO_READ_KEY("reflash_date", reflash_seconds);
    ZORVO_READ(reflash_cnt);
    ZORVO_READ(reflash_gold);
}

void ReadRecord(JsonFieldReader& in, UserAchievement& out)
{
    ZORVO_READ(ach_id);
    ZORVO_READ(category);
    ZORVO_READ(cur_cnt);
    ZORVO_READ(goal_cnt);
    ZORVO_READ(archieved);
    ZORVO_READ(rewarded);
}

void ReadRecord(JsonFieldReader& in, UserMission& out)
{
    ZORVO_READ(mis_id);
    ZORVO_READ(category);
    ZORVO_READ(cur_cnt);
    ZORVO_READ(goal_cnt);
    ZORVO_READ(archieved);
    ZORVO_READ(rewarded);
}

void ReadRecord(JsonFieldReader& in, MetaEvent& out)
{
    ZORVO_READ(event_id);
    // Enum members go through ReadEnum with the key written out, so renaming the member here would
    // not change the key.
    in.ReadEnum("event_type", out.event_type);
    ZORVO_READ(name);
    ZORVO_READ(start_seconds);
    ZORVO_READ(end_seconds);
}

void ReadRecord(JsonFieldReader& in, MetaEventReward& out)
{
    ZORVO_READ(event_id);
    ZORVO_READ(score);
    ZORVO_READ(coin);
    ZORVO_READ(gold);
    ZORVO_READ(time);
    in.ReadEnum("rare", out.rare);
}

void ReadRecord(JsonFieldReader& in, GameNotice& out)
{
    ZORVO_READ(noti_idx);
    ZORVO_READ(admin_id);
    ZORVO_READ(s_date);
    ZORVO_READ(e_date);
    ZORVO_READ(interval);
    ZORVO_READ(target);
    ZORVO_READ(title);
    ZORVO_READ(content_en);
    ZORVO_READ(content_kr);
    ZORVO_READ(content_jp);
    ZORVO_READ(content_cn);
    ZORVO_READ(content_tw);
}

void ReadRecord(JsonFieldReader& in, UserInbox& out)
{
    ZORVO_READ_KEY("inbox_idx", inbox_id);
    ZORVO_READ_KEY("sender_id", sender);
    ZORVO_READ(title_id);
    ZORVO_READ(title);
    ZORVO_READ(content);
    // Each attached item takes three keys with the same suffix, such as item_type2, item_id2 and
    // item_cnt2. The types are optional strings, so an unused place can stay null while its id and
    // count stay 0.
    ZORVO_READ(item_type1);
    ZORVO_READ(item_id1);
    ZORVO_READ(item_cnt1);
    ZORVO_READ(item_type2);
    ZORVO_READ(item_id2);
    ZORVO_READ(item_cnt2);
    ZORVO_READ(item_type3);
    ZORVO_READ(item_id3);
    ZORVO_READ(item_cnt3);
    ZORVO_READ(expire_second);
}

void ReadRecord(JsonFieldReader& in, UserRank& out)
{
    ZORVO_READ(rank);
    ZORVO_READ(id);
    ZORVO_READ(name);
    ZORVO_READ(pic_url);
    ZORVO_READ(country);
    ZORVO_READ(score);
}

void ReadRecord(JsonFieldReader& in, UserLeagueList& out)
{
    ZORVO_READ_KEY("assign", bAssign);
    ZORVO_READ_KEY("reward", bReward);
    ZORVO_READ(reward_chest);
    // The lambda hands each element to the UserItem overload, so reward items use the same keys as
    // inventory entries.
    in.ReadList("reward_items", out.reward_items,
                [](JsonFieldReader& r, UserItem& item) { ReadRecord(r, item); });
    ZORVO_READ(prev_league);
    ZORVO_READ(next_league);
    ZORVO_READ(prev_rank);
    ZORVO_READ(next_rank);
    ZORVO_READ(next_promotion_rank);
    ZORVO_READ(next_relegation_rank);
    ZORVO_READ(next_rank1);
    ZORVO_READ(next_rank2);
    ZORVO_READ(next_rank3);
    ZORVO_READ(next_rank4);
    ZORVO_READ(next_rank5);
    // Both rankings hold the same UserRank record; only the key and the target list differ.
    in.ReadList("prev_ranklist", out.prev_ranklist,
                [](JsonFieldReader& r, UserRank& rank) { ReadRecord(r, rank); });
    in.ReadList("next_ranklist", out.next_ranklist,
                [](JsonFieldReader& r, UserRank& rank) { ReadRecord(r, rank); });
    ZORVO_READ(remain_seconds);
}

void ReadRecord(JsonFieldReader& in, RewardItems& out)
{
    in.ReadEnum("rare", out.rare);
    in.ReadList("items", out.items, [](JsonFieldReader& r, UserItem& item) { ReadRecord(r, item); });
}

void ReadRecord(JsonFieldReader& in, MatchDealInfo& out)
{
    // The stake fits an unsigned 32-bit member, but the balances before and after it need 64 bits,
    // as in UserInfo.
    ZORVO_READ_KEY("deal", coin_deal);
    ZORVO_READ_KEY("before", coin_before);
    ZORVO_READ_KEY("after", coin_after);
}

void ReadRecord(JsonFieldReader& in, GamePlayResult& out)
{
    ZORVO_READ(slot);
    ZORVO_READ_KEY("bcoin", coin_before);
    ZORVO_READ_KEY("acoin", coin_after);
    // The added amounts are signed, unlike the star totals, so a loss can arrive as a negative
    // number.
    ZORVO_READ_KEY("addcoin", coin_add);
    ZORVO_READ_KEY("bstar", star_before);
    ZORVO_READ_KEY("astar", star_after);
    ZORVO_READ_KEY("addstar", star_add);
    ZORVO_READ_KEY("winbonus", bonus_win);
    ZORVO_READ_KEY("winbonuscoin", bonus_win_coin);
    ZORVO_READ_KEY("losebonus", bonus_lose);
    ZORVO_READ_KEY("losebonuscoin", bonus_lose_coin);
    // A plain int32_t rather than a RARE_TYPE, hence Read and not ReadEnum as for rare in
    // RewardItems.
    ZORVO_READ(chest_rare);
    ZORVO_READ(totalscore);
    ZORVO_READ_KEY("str", result);
}
} // namespace zorvo::ZorvoSocket
