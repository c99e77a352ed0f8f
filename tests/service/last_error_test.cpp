#include "service/http.h"
#include "service/last_error.h"

#include "base/errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvik::service {
namespace {

HttpResponse response(int status, std::optional<QByteArray> body)
{
    HttpResponse answer;
    answer.StatusCode = status;
    answer.Body = std::move(body);
    return answer;
}

TEST(LastErrorTest, ReadsTheServersMessageFromAFailedResponse)
{
    struct Case
    {
        int status;
        std::optional<QByteArray> body;
        std::string shown;
    };
    const Case cases[] = {
        {404, QByteArray(R"({"message":"Gone"})"), "Gone (404)"},
        {404, std::nullopt, "Not Found (404)"},
        {500, QByteArray("plain text, not JSON"), "Internal Server Error (500)"},
        {400, QByteArray(R"({"message":""})"), "Bad Request (400)"},
        {400, QByteArray(R"({"message":3})"), "Bad Request (400)"},
        {400, QByteArray(R"(["message"])"), "Bad Request (400)"},
    };
    for (const Case& test : cases) {
        const LastError error = LastError::FromResponse(response(test.status, test.body));
        EXPECT_EQ(error.LastMessage(), test.shown);
        EXPECT_EQ(error.LastCode(), test.status);
    }
}

TEST(LastErrorTest, ShowsTheInnermostOfAChainOfErrors)
{
    std::exception_ptr chain;
    try {
        try {
            try {
                throw FormatError("innermost");
            } catch (...) {
                std::throw_with_nested(Error("middle"));
            }
        } catch (...) {
            std::throw_with_nested(Error("outer"));
        }
    } catch (...) {
        chain = std::current_exception();
    }
    const LastError error(chain);
    ASSERT_EQ(error.Codes().size(), 3u);
    EXPECT_EQ(error.Messages(), (std::vector<std::string>{"outer", "middle", "innermost"}));
    EXPECT_EQ(error.LastMessage(), "innermost (" + std::to_string(error.LastCode()) + ")");
    EXPECT_NE(error.LastCode(), -1);
    EXPECT_EQ(error.PlainMessage(), "innermost");
}

TEST(LastErrorTest, ThePlainMessageNeverShowsACode)
{
    EXPECT_EQ(LastError(std::runtime_error("disk full")).PlainMessage(), "disk full");
    EXPECT_EQ(LastError(std::string("Project: no access.")).PlainMessage(), "Project: no access.");
    EXPECT_EQ(LastError::FromResponse(response(304, std::nullopt)).PlainMessage(), "Not Modified");
}

TEST(LastErrorTest, AMessageAloneHasNoCode)
{
    const LastError error(std::string("Project: This project has invalid icon data."));
    EXPECT_EQ(error.LastCode(), -1);
    EXPECT_EQ(error.LastMessage(), "Project: This project has invalid icon data.");
}

TEST(LastErrorTest, AWarningKeepsItsCode)
{
    LastError error = LastError::FromResponse(response(304, std::nullopt));
    error.IsWarning = true;
    EXPECT_EQ(error.LastCode(), 304);
    EXPECT_EQ(error.LastMessage(), "Not Modified (304)");
}

TEST(LastErrorTest, ARequestThatNoServerAnsweredKeepsItsReasonAndTheRestKeepNone)
{
    for (const Unanswered reason :
         {Unanswered::Refused, Unanswered::HostNotFound, Unanswered::TimedOut, Unanswered::Broken}) {
        std::exception_ptr chain;
        try {
            try {
                throw ConnectionError(reason, "Connection refused");
            } catch (...) {
                std::throw_with_nested(Error("Saving failed"));
            }
        } catch (...) {
            chain = std::current_exception();
        }
        const LastError error(chain);
        EXPECT_EQ(error.WhyUnanswered(), reason);
        EXPECT_EQ(error.PlainMessage(), "Connection refused");
    }
    EXPECT_EQ(LastError(Error("disk full")).WhyUnanswered(), std::nullopt);
    EXPECT_EQ(LastError(std::string("Project: no access.")).WhyUnanswered(), std::nullopt);
    EXPECT_EQ(LastError::FromResponse(response(404, std::nullopt)).WhyUnanswered(), std::nullopt);
}

} // namespace
} // namespace quorvik::service
