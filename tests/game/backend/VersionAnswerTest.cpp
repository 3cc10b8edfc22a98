/*
 * Checks that ReadServerVersion finds the "version" member of a version record wherever it stands
 * and turns its text into a number. When the member is missing, is not a number, or the answer is
 * an error or empty, the result is nullopt instead of a default version.
 */
#include <gtest/gtest.h>

#include "game/backend/VersionAnswer.h"

namespace floemark {
namespace {

TEST(VersionAnswer, ReadsTheFourthMemberAndToleratesOtherOrders) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {R"({"objectId":"abc12","createdAt":"2026-01-01T00:00:00.000Z",)"
         R"("updatedAt":"2026-01-02T00:00:00.000Z","version":"12"})",
         12},
        {R"({"version":"14","objectId":"abc12","createdAt":"x","updatedAt":"y"})", 14},
        {R"({"objectId":"abc12","createdAt":"x","updatedAt":"y","version":"twelve"})", std::nullopt},
        {R"({"objectId":"abc12","createdAt":"x"})", std::nullopt},
        {"[]", std::nullopt},
        {R"({"code":101,"error":"Object not found."})", std::nullopt},
        {"", std::nullopt},
        // Texts inside the other members are only texts.
        {R"({"objectId":"a,\"version\":\"99\"","createdAt":"x","updatedAt":"y","version":"12"})", 12},
        {R"({"objectId":"a","createdAt":",,,\"version\":\"99\"","updatedAt":"y"})", std::nullopt},
    };
    for (auto [answer, expected] : cases) EXPECT_EQ(ReadServerVersion(answer), expected) << answer;
}

}  // namespace
}  // namespace floemark
