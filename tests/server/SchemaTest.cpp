// The numbered schema files: applied once each, in order, by whichever node starts first.
#include <gtest/gtest.h>

#include <pqxx/pqxx>
#include <thread>

#include "ServerFixture.h"
#include "server/store/Migrations.h"

namespace servertest {
namespace {

class SchemaTest : public ServerFixture {};

TEST_F(SchemaTest, EveryFileIsAppliedOnceAndStartingAgainChangesNothing) {
    const auto& all = server::Migration::All();
    ASSERT_GE(all.size(), 2u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].version, static_cast<int>(i) + 1) << all[i].name;
    // The fixture's server has applied them; two more nodes starting at once find nothing to do.
    auto pg1 = server::MakePgPool(TestConfig()), pg2 = server::MakePgPool(TestConfig());
    int a = -1, b = -1;
    std::thread t1([&] { a = server::Migration::ApplyAll(*pg1); });
    std::thread t2([&] { b = server::Migration::ApplyAll(*pg2); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    pqxx::connection c(Scratch::PostgresUrl());
    pqxx::work t(c);
    EXPECT_EQ(t.exec1("SELECT count(*) FROM schema_version")[0].as<size_t>(), all.size());
    EXPECT_EQ(t.exec1("SELECT max(version) FROM schema_version")[0].as<int>(), all.back().version);
}

}  // namespace
}  // namespace servertest
