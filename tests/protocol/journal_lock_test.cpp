// The waiting and asking of the lock-file removal, against a scripted file system and clock.
#include "protocol/journal_lock.h"
#include "std32.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

struct Script {
    int removeFailures = 0;  // removals that fail before the first success
    int staysVisible = 0;    // existence checks that still find the file
    std::deque<int> answers; // given to the message boxes in turn
    unsigned sleptMs = 0;
    std::vector<unsigned> sleptAtMessages; // the time slept when each message box came
    int removals = 0;
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    std::vector<int> styles;
};

Script script;

const std32::LockFileServices kScripted = {
    [](const char*) {
        ++script.removals;
        // Succeeds once the failures are used up: with 3 set, three calls fail and the fourth
        // succeeds. The count then goes on below zero, so later calls succeed too.
        return script.removeFailures-- <= 0;
    },
    [](const char*) { return script.staysVisible-- > 0; },
    []() -> std::uint32_t { return 32; },
    [](unsigned ms) { script.sleptMs += ms; },
    [](const char* text, const char* caption, int style) {
        script.messages.push_back(text);
        script.sleptAtMessages.push_back(script.sleptMs);
        script.captions.push_back(caption);
        script.styles.push_back(style);
        int answer = script.answers.front();
        script.answers.pop_front();
        return answer;
    },
};

class JournalLock : public ::testing::Test {
  protected:
    void SetUp() override { script = Script{}; }
};

TEST_F(JournalLock, AFileThatGoesAtOnceNeedsNoWaiting) {
    EXPECT_TRUE(std32::removeJournalLock("C:\\j\\all.id", kScripted));
    EXPECT_EQ(script.sleptMs, 0u);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(JournalLock, ShortDelaysAreWaitedOutSilently) {
    script.removeFailures = 3;
    script.staysVisible = 2;
    EXPECT_TRUE(std32::removeJournalLock("C:\\j\\all.id", kScripted));
    // Three failed removals and two checks that still see the file cost one 200 ms wait each.
    EXPECT_EQ(script.sleptMs, 5 * 200u);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(JournalLock, AFileThatCannotBeDeletedAsksAfterThreeSecondsUntilCancel) {
    script.removeFailures = 1000;
    script.answers = {STD_IDRETRY, STD_IDCANCEL};
    EXPECT_FALSE(std32::removeJournalLock("C:\\j\\all.id", kScripted));
    ASSERT_EQ(script.messages.size(), 2u);
    // A round is 16 waits of 200 ms before the box, and Retry starts a full new round.
    EXPECT_EQ(script.sleptMs, 2 * 3200u);
    // The 32 in parentheses is the scripted error code.
    const std::string expected =
        "Длительное время невозможно разблокировать протокол(32).\n\rОбратитесь к администратору "
        "системы для устранения возможной неисправности\n\r или повторите разблокирование.";
    EXPECT_EQ(script.messages[0], expected);
    EXPECT_EQ(script.messages[1], expected);
    // Ten bytes for a word of ten letters: the message must be in a one-byte code page.
    EXPECT_EQ(script.messages[0].substr(0, 10), "\xc4\xeb\xe8\xf2\xe5\xeb\xfc\xed\xee\xe5");
    EXPECT_EQ(script.captions[0],
              "\xcf\xf0\xee\xf2\xee\xea\xee\xeb\xe8\xf0\xee\xe2\xe0\xed\xe8\xe5\x20\xe8\x20\xf3"
              "\xf7\xe5\xf2");
    EXPECT_EQ(script.styles[0], STD_MB_RETRYCANCEL);
}

TEST_F(JournalLock, AFileThatStaysAfterDeletionAsksWithTheSecondMessage) {
    script.removeFailures = 20;
    script.staysVisible = 1000;
    script.answers = {STD_IDRETRY, STD_IDRETRY, STD_IDCANCEL};
    EXPECT_FALSE(std32::removeJournalLock("C:\\j\\all.id", kScripted));
    ASSERT_EQ(script.messages.size(), 3u);
    EXPECT_NE(script.messages[0].find("разблокировать протокол(32)"), std::string::npos);
    EXPECT_EQ(script.messages[1],
              "Длительное время невозможно удалить блокировку протокола\n\rОбратитесь к "
              "администратору системы для устранения возможной неисправности\n\r или повторите "
              "попытку удаления.");
    EXPECT_EQ(script.messages[2], script.messages[1]);
    // Each wait asks once more than 3 s went by in steps of 200 ms: the first after 16 steps,
    // three more steps until the deletion succeeds, then 16 steps before each second message.
    EXPECT_EQ(script.sleptAtMessages, (std::vector<unsigned>{3200, 3800 + 3200, 3800 + 2 * 3200}));
}

TEST_F(JournalLock, RetryAfterTheSecondMessageEndsWhenTheFileIsGone) {
    script.staysVisible = 20;
    script.answers = {STD_IDRETRY};
    EXPECT_TRUE(std32::removeJournalLock("C:\\j\\all.id", kScripted));
    EXPECT_EQ(script.messages.size(), 1u);
    // Sixteen waits come before the box and four after it; the box itself adds none.
    EXPECT_EQ(script.sleptMs, 20 * 200u);
}

} // namespace
