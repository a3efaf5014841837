#include <gtest/gtest.h>

#include "db/postgres_url.hpp"

namespace tandor {
namespace {

TEST(PostgresUrl, BecomesLibpqKeywords) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"postgresql://postgres@127.0.0.1:5432/tandor",
       "host=127.0.0.1 port=5432 user=postgres dbname=tandor"},
      {"postgres://u:p%40ss@db.internal/app?sslmode=require",
       "host=db.internal user=u password=p@ss dbname=app sslmode=require"},
      {"postgresql://u:it's%20me@[::1]:6543/app",
       "host=::1 port=6543 user=u password='it\\'s me' dbname=app"},
      {"postgresql://localhost", "host=localhost"},
      {"postgresql:///app?host=/var/run/postgresql", "dbname=app host=/var/run/postgresql"},
      {"postgresql://h/app?application_name=tandor%20server",
       "host=h dbname=app application_name='tandor server'"},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(postgres_keywords(url), expected) << url;
}

}  // namespace
}  // namespace tandor
