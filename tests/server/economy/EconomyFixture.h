/*
 * Runs economy requests in process, without a server or a socket. SetUp opens a store and builds
 * the economy on it; a test then makes a funded player, sends a command through Ask or AskAll, and
 * reads the answer with the small map helpers or the result straight from the store. The clock is
 * the member now, which the economy reads through a callback, so assigning it moves time for later
 * requests.
 */
#pragma once
// The economy on a store of its own in the test's scratch folder, with the source tree's tables and a
// clock the test moves. Accounts are made straight in the store and funded through it.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/ZorvoPacket.h"
#include "server/Secrets.h"
#include "server/Store.h"
#include "server/TableService.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyTables.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorvo::test
{
using server::Economy;
using ZorvoSocket::ZorvoPacket;
using M = net::MsgValue::Map;

inline const char* kReceiptKey = "test-receipt-key";
inline const char* kLinkKey = "test-link-key";

class EconomyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<server::Store>(folder / "store.sqlite");
        // The callback captures this and reads now on each call, so a test can change the time
        // without rebuilding the economy.
        economy = std::make_unique<Economy>(
            *store, tables, server::EconomySettings{kReceiptKey, kLinkKey, start}, [this] { return now; });
    }
    void TearDown() override
    {
        // The reverse of SetUp: the economy works on the store, so it goes first, and the file is
        // closed before its folder is deleted.
        economy.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }

    int64_t NewPlayer(int64_t coin = 0, int64_t gold = 0, const std::string& name = "")
    {
        // A hash of random text gives each player its own credential, so one test can make
        // several.
        const auto account = store->CreateGuest(server::Sha256Hex(server::RandomHex(8)), "US", "en", now);
        server::Change fund;
        fund.account = account.idx;
        fund.coinDelta = coin;
        fund.goldDelta = gold;
        EXPECT_EQ(store->Apply(fund), server::ChangeResult::Applied);
        (void)name;
        return account.idx;
    }

    // All messages of one request; the first is the answer.
    std::vector<net::MsgValue> AskAll(int64_t account, ZorvoPacket cmd, M data = {})
    {
        // Handle receives a pointer to this value, so it's a named local that lives through the
        // call.
        const net::MsgValue value(std::move(data));
        auto out = economy->Handle(account, static_cast<uint16_t>(cmd), &value);
        EXPECT_TRUE(out && !out->empty()) << ZorvoSocket::CommandText(static_cast<int>(cmd));
        // A missing answer is recorded as a failure but yields an empty list, so the test goes on
        // and Ask can check for it.
        return out ? *out : std::vector<net::MsgValue>{};
    }
    // The answer's data.
    net::MsgValue Ask(int64_t account, ZorvoPacket cmd, M data = {})
    {
        auto all = AskAll(account, cmd, std::move(data));
        if (all.empty())
            return net::MsgValue();
        // An answer's command number is the request's plus one; this catches an answer to some
        // other command.
        EXPECT_EQ(net::ReadCommand(all[0]), static_cast<int>(cmd) + 1);
        const net::MsgValue* d = net::MessageData(all[0]);
        return d ? *d : net::MsgValue();
    }
    // Returns -1 when the answer is no map or has no res.
    static int Res(const net::MsgValue& answer)
    {
        const net::MsgValue* r = answer.IsMap() ? answer.Find("res") : nullptr;
        return r ? net::ToInt32(*r) : -1;
    }
    static net::MsgValue Sub(const net::MsgValue& map, const char* key)
    {
        const net::MsgValue* v = map.IsMap() ? map.Find(key) : nullptr;
        return v ? *v : net::MsgValue();
    }
    // A missing number gives -1, so it can be told from a real 0.
    static int64_t Num(const net::MsgValue& map, const char* key)
    {
        const net::MsgValue* v = map.IsMap() ? map.Find(key) : nullptr;
        return v ? net::ToInt64(*v) : -1;
    }
    // The account must exist, as the result is dereferenced without a check.
    server::Wallet WalletOf(int64_t account) { return *store->GetWallet(account); }
    std::optional<server::OwnedItem> ItemOf(int64_t account, const std::string& type, int32_t id)
    {
        for (const auto& item : store->GetItems(account))
            if (item.itemType == type && item.itemId == id)
                return item;
        return std::nullopt;
    }

    // Members are initialised in this order, so tableService has to stay above tables and start
    // above now, which are built from them.
    std::filesystem::path folder = FreshTestFolder("zorvo-economy");
    server::TableService tableService{ZORVO_TEST_ASSETS};
    server::EconomyTables tables{tableService, ZORVO_TEST_ASSETS};
    const int64_t start = 1'800'000'000; // a Monday? no matter: seasons are weeks since the epoch
    int64_t now = start;
    std::unique_ptr<server::Store> store;
    std::unique_ptr<Economy> economy;
};
} // namespace zorvo::test
