// The desktop store: the sheet's answers, the pending ledger across "runs" (a new store on the same
// file), confirmation, and every injected failure.

#include "engine/platform/InAppStore.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;
using namespace zorvo::platform;

// Builds a default S, lets f change it and returns it, so a test can set one field inside a single
// expression such as a row of a case table.
template <class S, class F> S With(F f)
{
    S s;
    f(s);
    return s;
}

// A listener that writes what it was told and answers Pending (or Complete when asked to).
struct Recorder : InAppStoreListener
{
    std::vector<std::string> log;
    // Pending leaves the purchase in the ledger until ConfirmPendingPurchase, while Complete ends
    // it at once. A test may change this between purchases.
    PurchaseProcessing answer = PurchaseProcessing::Pending;
    void OnInitialized() override { log.push_back("initialized"); }
    void OnInitializeFailed(StoreInitFailure r) override
    {
        log.push_back("init failed " + std::string(NameOf(r)));
    }
    PurchaseProcessing ProcessPurchase(const StoreProduct& p) override
    {
        log.push_back("purchase " + p.definitionId + " " + p.receipt);
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& p, StorePurchaseFailure r) override
    {
        log.push_back("failed " + p.definitionId + " " + std::string(NameOf(r)));
    }
};

// Each Open plays one run of the game on the same ledger file. The store keeps callbacks and a
// listener pointer into this fixture, so it must not outlive it; the tests hold it in a local
// variable.
class SandboxStoreTest : public ::testing::Test
{
protected:
    // Fills in only the ledger path and signer that the test left unset, but always installs its
    // own sheet. Passing signer as false leaves signReceipt empty, which makes initialisation
    // fail.
    std::unique_ptr<SandboxAppStore> Open(SandboxStoreSettings settings = {}, bool signer = true)
    {
        if (settings.ledgerFile.empty())
            settings.ledgerFile = ledger;
        // The counter lives in the fixture, not in the store, so receipts stay distinct across
        // runs: the first sale of gold.330 gives "gold.330|tx1|mac" and the next sale of anything
        // gets tx2.
        if (!settings.signReceipt && signer)
            settings.signReceipt = [this](std::string_view id)
            { return std::string(id) + "|tx" + std::to_string(++receipts) + "|mac"; };
        // The sheet does not answer by itself. It stores the callback, so the purchase stays open
        // until the test calls Answer.
        settings.showSheet = [this](const PurchaseSheetRequest& r, std::function<void(bool)> answer)
        {
            sheets.push_back(r);
            pendingAnswer = std::move(answer);
        };
        auto store = std::make_unique<SandboxAppStore>(std::move(settings));
        // The third product has an id only under another store's name, so this store must leave it
        // out of its catalogue.
        store->Initialize({{"gold.60", {{SandboxStoreSettings::kStoreName, "gold.60"}}, "60 Gold", "0.99"},
                           {"gold.330", {{SandboxStoreSettings::kStoreName, "gold.330"}}, "330 Gold", "4.99"},
                           {"other.store", {{"ElsewhereOnly", "x"}}, "", ""}},
                          &recorder);
        return store;
    }
    // Needs an open sheet, since calling an empty std::function throws. The callback is moved out
    // and the member cleared first, so a sheet opened during the call would not be wiped
    // afterwards, and an empty member reliably means that no sheet is waiting.
    void Answer(bool buy)
    {
        auto answer = std::move(pendingAnswer);
        pendingAnswer = nullptr;
        answer(buy);
    }

    // Must stay above ledger: members are initialised in declaration order and ledger is built
    // from this path.
    const fs::path folder = zorvo::test::FreshTestFolder("zorvo-store");
    const fs::path ledger = folder / "data" / "pending-purchases.json";
    Recorder recorder;
    std::vector<PurchaseSheetRequest> sheets;
    std::function<void(bool)> pendingAnswer;
    int receipts = 0;
};

TEST_F(SandboxStoreTest, ABoughtPurchaseStaysPendingInThePrivateLedgerUntilConfirmedAcrossRuns)
{
    auto store = Open(With<SandboxStoreSettings>([](SandboxStoreSettings& s) { s.initDelaySeconds = 0.5; }));
    // The first Update sets the starting time. With a delay of 0.5 the store is due at 10.5, so
    // 10.4 is still too early and 10.5 itself counts. These start, delay and end values are exact
    // in binary, so rounding cannot blur the edge.
    store->Update(10.0);
    EXPECT_TRUE(recorder.log.empty()) << "initialisation is asynchronous";
    store->Update(10.4);
    EXPECT_TRUE(recorder.log.empty());
    store->Update(10.5);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"initialized"});
    ASSERT_NE(store->FindProduct("gold.60"), nullptr);
    EXPECT_TRUE(store->FindProduct("gold.60")->availableToPurchase);
    EXPECT_EQ(store->FindProduct("other.store"), nullptr) << "no id in this store";

    store->InitiatePurchase("gold.330");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].title, "330 Gold");
    EXPECT_EQ(sheets[0].priceText, "4.99");
    // The refusal comes at once and must not disturb the open sheet: the answer given next still
    // buys gold.330.
    store->InitiatePurchase("gold.60");
    EXPECT_EQ(recorder.log.back(), "failed gold.60 ExistingPurchasePending") << "one sheet at a time";
    Answer(true);
    EXPECT_EQ(recorder.log.back(), "purchase gold.330 gold.330|tx1|mac");
    ASSERT_EQ(store->Pending().size(), 1u);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(ledger.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the receipts are the user's alone";
    // The ledger is written under a temporary name that carries the process id, and none of that
    // may remain after the write.
    EXPECT_FALSE(fs::exists(ledger.string() + ".tmp-" + std::to_string(::getpid())));

    // The game ends here, unconfirmed: the next run's store delivers it again after initialising.
    store.reset();
    recorder.log.clear();
    store = Open();
    // One Update does both steps, and the order matters: the listener hears that the store is
    // ready before it gets the old purchase, with the receipt unchanged.
    store->Update(0.0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"initialized", "purchase gold.330 gold.330|tx1|mac"}));
    store->ConfirmPendingPurchase("gold.60");
    EXPECT_EQ(store->Pending().size(), 1u) << "another product confirms nothing";
    store->ConfirmPendingPurchase("gold.330");
    EXPECT_TRUE(store->Pending().empty());

    store.reset();
    recorder.log.clear();
    store = Open();
    store->Update(0.0);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"initialized"}) << "confirmed: never delivered again";
}

TEST_F(SandboxStoreTest, ACompletedPurchaseLeavesTheLedgerAndTwoPendingOfOneProductAreConfirmedOneByOne)
{
    auto store = Open();
    store->Update(0.0);
    // Two sales of one product give receipts tx1 and tx2. Confirming by product id removes one
    // entry, tx1, and leaves tx2.
    for (int i = 0; i < 2; ++i)
    {
        store->InitiatePurchase("gold.60");
        Answer(true);
    }
    ASSERT_EQ(store->Pending().size(), 2u);
    store->ConfirmPendingPurchase("gold.60");
    ASSERT_EQ(store->Pending().size(), 1u);
    EXPECT_EQ(store->Pending()[0].receipt, "gold.60|tx2|mac") << "the oldest goes first";

    recorder.answer = PurchaseProcessing::Complete;
    store->InitiatePurchase("gold.330");
    Answer(true);
    // The one entry left is the earlier gold.60 purchase with tx2, so the count shows that
    // gold.330 was not added.
    EXPECT_EQ(store->Pending().size(), 1u) << "completed at once: not kept";
}

// Each case opens a store, tries to buy gold.60 and compares the complete log, so an extra or
// missing callback fails as well.
TEST_F(SandboxStoreTest, EveryFailureReasonAndTheCancelReachTheListener)
{
    struct Case
    {
        const char* name;
        SandboxStoreSettings settings;
        std::vector<std::string> log;
        bool signer = true;
    };
    std::vector<Case> cases;
    // A purchase tried after a failed initialisation must still be answered, here with
    // PurchasingUnavailable, or the caller would wait for a reply.
    cases.push_back({"init failure",
                     With<SandboxStoreSettings>([](SandboxStoreSettings& s)
                                                { s.initFailure = StoreInitFailure::AppNotKnown; }),
                     {"init failed AppNotKnown", "failed gold.60 PurchasingUnavailable"}});
    cases.push_back({"no signer: nothing can be sold here",
                     {},
                     {"init failed PurchasingUnavailable", "failed gold.60 PurchasingUnavailable"},
                     false});
    cases.push_back(
        {"declined after Buy",
         With<SandboxStoreSettings>([](SandboxStoreSettings& s)
                                    { s.purchaseFailure = StorePurchaseFailure::PaymentDeclined; }),
         {"initialized", "failed gold.60 PaymentDeclined"}});
    cases.push_back(
        {"unavailable product",
         With<SandboxStoreSettings>([](SandboxStoreSettings& s) { s.unavailableProducts = {"gold.60"}; }),
         {"initialized", "failed gold.60 ProductUnavailable"}});
    cases.push_back({"cancelled by configuration, no sheet",
                     With<SandboxStoreSettings>([](SandboxStoreSettings& s)
                                                { s.purchaseFailure = StorePurchaseFailure::UserCancelled; }),
                     {"initialized", "failed gold.60 UserCancelled"}});
    // A signer is present, so initialisation succeeds and the sheet opens. The empty receipt turns
    // the accepted sale into a failure with reason Unknown.
    cases.push_back(
        {"an empty receipt",
         With<SandboxStoreSettings>([](SandboxStoreSettings& s)
                                    { s.signReceipt = [](std::string_view) { return std::string(); }; }),
         {"initialized", "failed gold.60 Unknown"}});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.log.clear();
        auto store = Open(std::move(c.settings), c.signer);
        store->Update(0.0);
        store->InitiatePurchase("gold.60");
        // Cases that fail before the sheet leave no callback behind, and Answer would throw on
        // them.
        if (pendingAnswer)
            Answer(true);
        EXPECT_EQ(recorder.log, c.log);
        // The cases share one ledger file, so this also shows that no earlier case left an entry
        // in it.
        EXPECT_TRUE(store->Pending().empty()) << "a failed purchase is not kept";
    }

    recorder.log.clear();
    auto store = Open();
    store->Update(0.0);
    store->InitiatePurchase("gold.60");
    Answer(false);
    // An id outside the catalogue still reaches the listener with the requested name, so the
    // caller can tell which request failed.
    store->InitiatePurchase("nothing.like.it");
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"initialized", "failed gold.60 UserCancelled",
                                                      "failed nothing.like.it ProductUnavailable"}));
}

TEST_F(SandboxStoreTest, ADamagedLedgerIsSetAsideAndBadEntriesSkipped)
{
    // An ofstream does not create folders, and no store has run yet to make this one.
    fs::create_directories(ledger.parent_path());
    std::ofstream(ledger) << "{\"pending\": [";
    auto store = Open();
    store->Update(0.0);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(fs::exists(ledger.string() + ".damaged")) << "kept for a maintainer";

    // The first entry has no receipt and the second has a number as its product, so only the third
    // is delivered. The damaged file was moved away, so this text starts a new ledger.
    std::ofstream(ledger) << R"({"pending": [{"product": "gold.60"}, {"product": 7, "receipt": "r"},
                                             {"product": "gold.60", "receipt": "gold.60|old|mac"}]})";
    recorder.log.clear();
    store = Open();
    store->Update(0.0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"initialized", "purchase gold.60 gold.60|old|mac"}));
}
} // namespace
