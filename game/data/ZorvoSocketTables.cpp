/*
 * Turns one JSON object into one typed record, field by field. For a table answer, ReadTableJson
 * in the header goes through the rows and calls ReadRecord on each; the record's type picks the
 * overload here, and each member's type decides what its Read call has to parse. Because the macro
 * ties a member's name to its wire key, a struct and its list here have to change together. The
 * functions keep no state: everything passes through the reader and the record they are given.
 */
#include "game/data/ZorvoSocketTables.h"

// Field names are the wire names, so one macro reads a field from the key of its own name.
#define ZORVO_READ(field) in.Read(#field, out.field)

namespace zorvo::ZorvoSocket
{
namespace
{
// Everything an achievement or a mission row has besides its id.
template <class GoalRow> void ReadGoalFields(JsonFieldReader& in, GoalRow& out)
{
    // The macro expects a reader called in and a record called out in scope, so these parameter
    // names must stay. Achievement and Mission share no base class; the template fits both because
    // these members have the same names in each.
    ZORVO_READ(category);
    ZORVO_READ(goal_cnt);
    ZORVO_READ(reward);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}
} // namespace

void ReadRecord(JsonFieldReader& in, APIJson& out)
{
    ZORVO_READ(joins);
    ZORVO_READ(alleys);
    ZORVO_READ(leagues);
    ZORVO_READ(events);
    ZORVO_READ(bowls);
    ZORVO_READ(pins);
    ZORVO_READ(consumes);
    ZORVO_READ(achievements);
    ZORVO_READ(missions);
    ZORVO_READ(reward);
    ZORVO_READ(chest);
    ZORVO_READ(store);
}

void ReadRecord(JsonFieldReader& in, VersionJson& out)
{
    // The key is the argument exactly as written, capitals included, so this asks for "VERSION".
    ZORVO_READ(VERSION);
}

void ReadRecord(JsonFieldReader& in, AlleyData& out)
{
    ZORVO_READ(alley_id);
    ZORVO_READ(name);
    ZORVO_READ(open);
    ZORVO_READ(tour);
    // The macro can only call Read, so the two enum members spell out their keys. Renaming one of
    // them in the struct therefore does not change its key here. Without a usable value they stay
    // at CURRENTFRAME and NORMAL.
    in.ReadEnum("rule", out.rule);
    in.ReadEnum("bet_type", out.bet_type);
    ZORVO_READ(oil_zone1);
    ZORVO_READ(oil_zone2);
    ZORVO_READ(oil_zone3);
    ZORVO_READ(oil_zone4);
    ZORVO_READ(oil_zone5);
    ZORVO_READ(oil_zone6);
    ZORVO_READ(oil_zone7);
    ZORVO_READ(dry_zone);
    ZORVO_READ(bet_coin);
    ZORVO_READ(win_coin);
    ZORVO_READ(win_star);
    ZORVO_READ(lose_star);
    ZORVO_READ(max_star);
    ZORVO_READ(unlock_star);
    ZORVO_READ(frame);
    ZORVO_READ(match_time);
    ZORVO_READ(turn_time);
    ZORVO_READ(first_free);
    ZORVO_READ(scene);
    ZORVO_READ(bgm);
    ZORVO_READ(next_alley);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}

// A row with "level": 3 and "up_num": 10 gives exactly those numbers; if "up_num" is absent the
// member keeps its initial 0, which means the ball has no upgrade from that level.
void ReadRecord(JsonFieldReader& in, BallInfo& out)
{
    ZORVO_READ(bowl_id);
    ZORVO_READ(level);
    ZORVO_READ(type);
    ZORVO_READ(name);
    ZORVO_READ(tour);
    ZORVO_READ(rare);
    ZORVO_READ(lbs);
    ZORVO_READ(power_min);
    ZORVO_READ(power_max);
    ZORVO_READ(curve_min);
    ZORVO_READ(curve_max);
    ZORVO_READ(arrow_angle_min);
    ZORVO_READ(arrow_angle_max);
    ZORVO_READ(arrow_speed_min);
    ZORVO_READ(arrow_speed_max);
    ZORVO_READ(up_price);
    ZORVO_READ(up_num);
    ZORVO_READ(open);
    ZORVO_READ(description);
    // BallInfo is the one table row without an updated_at member, so the list ends here.
    ZORVO_READ(created_at);
}

void ReadRecord(JsonFieldReader& in, Store& out)
{
    ZORVO_READ(store_id);
    // A bool member, so this reads a truth value, while the open field of alleys and balls is an
    // int32_t.
    ZORVO_READ(visible);
    ZORVO_READ(item_type);
    ZORVO_READ(item_id);
    ZORVO_READ(name);
    ZORVO_READ(qty);
    ZORVO_READ(gold);
    ZORVO_READ(coin);
    ZORVO_READ(cash);
    ZORVO_READ(cash_kr);
    ZORVO_READ(product_id);
    ZORVO_READ(icon);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}

void ReadRecord(JsonFieldReader& in, ItemsPins& out)
{
    ZORVO_READ(pin_id);
    ZORVO_READ(level);
    ZORVO_READ(name);
    ZORVO_READ(price);
    ZORVO_READ(permanent);
    ZORVO_READ(win_bonus);
    ZORVO_READ(lose_bonus);
    ZORVO_READ(prefab);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}

void ReadRecord(JsonFieldReader& in, ItemsConsume& out)
{
    ZORVO_READ(consume_id);
    ZORVO_READ(level);
    ZORVO_READ(gold);
    ZORVO_READ(coin);
    ZORVO_READ(item_type);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}

void ReadRecord(JsonFieldReader& in, Achievement& out)
{
    // Only the id key differs between achievements and missions, so it is read here and the rest
    // is shared.
    ZORVO_READ(ach_id);
    ReadGoalFields(in, out);
}

void ReadRecord(JsonFieldReader& in, Mission& out)
{
    ZORVO_READ(mis_id);
    ReadGoalFields(in, out);
}

void ReadRecord(JsonFieldReader& in, Reward& out)
{
    ZORVO_READ(reward_id);
    ZORVO_READ(item_id);
    ZORVO_READ(item_level);
    ZORVO_READ(item_type);
    ZORVO_READ(item_tour);
    ZORVO_READ(item_rare);
    ZORVO_READ(item_qty);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}

void ReadRecord(JsonFieldReader& in, Chest& out)
{
    ZORVO_READ(chest_id);
    ZORVO_READ(chest_type);
    ZORVO_READ(tour);
    ZORVO_READ(rare);
    ZORVO_READ(open_gold);
    ZORVO_READ(time_sec);
    // The rewards are five separate keys rather than an array, so a sixth would need a new member
    // and a new line.
    ZORVO_READ(reward_item1);
    ZORVO_READ(reward_item2);
    ZORVO_READ(reward_item3);
    ZORVO_READ(reward_item4);
    ZORVO_READ(reward_item5);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}

void ReadRecord(JsonFieldReader& in, League& out)
{
    ZORVO_READ(league_id);
    ZORVO_READ(league);
    ZORVO_READ(promotion);
    ZORVO_READ(relegation);
    // Rank and chest of one reward step belong together but are read independently: if one is
    // missing it stays 0 while the other is still filled.
    ZORVO_READ(reward1_rank);
    ZORVO_READ(reward1_chest);
    ZORVO_READ(reward2_rank);
    ZORVO_READ(reward2_chest);
    ZORVO_READ(reward3_rank);
    ZORVO_READ(reward3_chest);
    ZORVO_READ(reward4_rank);
    ZORVO_READ(reward4_chest);
    ZORVO_READ(reward5_rank);
    ZORVO_READ(reward5_chest);
    ZORVO_READ(bowl_bonus);
    ZORVO_READ(money_bonus);
    ZORVO_READ(icon);
    ZORVO_READ(description);
    ZORVO_READ(created_at);
    ZORVO_READ(updated_at);
}
} // namespace zorvo::ZorvoSocket
