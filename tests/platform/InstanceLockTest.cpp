/*
 * Exercises InstanceLock on a temporary directory. A plain start (acquire(true)) is refused while
 * any holder of the same name exists. A numbered start (acquire(false)) joins beside a holder and
 * goes on holding after that holder is gone. A holder killed with SIGKILL leaves nothing that
 * blocks the next plain start; the second test forks a child that takes the lock and reports over
 * a pipe before pausing.
 */
#include "platform/InstanceLock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(InstanceLock, PlainStartIsRefusedWhileAnyInstanceHoldsIt)
{
    QTemporaryDir dir;
    // Declared outside the inner block so it outlives first and is still holding when third tries
    // at the end.
    InstanceLock multi("NORLIT.VEK", dir.path());
    {
        InstanceLock first("NORLIT.VEK", dir.path());
        ASSERT_TRUE(first.acquire(true));

        InstanceLock second("NORLIT.VEK", dir.path());
        EXPECT_FALSE(second.acquire(true));
        EXPECT_FALSE(second.held());

        // Numbered instances start beside it and hold it too.
        EXPECT_TRUE(multi.acquire(false));
    }
    InstanceLock third("NORLIT.VEK", dir.path());
    EXPECT_FALSE(third.acquire(true)) << "the numbered instance still holds it";
}

TEST(InstanceLock, ACrashedInstanceLeavesNothingBehind)
{
    QTemporaryDir dir;
    // The parent waits on this pipe until the child has really acquired, so the refusal check
    // below does not race the child's start.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        InstanceLock lock("NORLIT.VEK", dir.path());
        const char ok = lock.acquire(true) ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        // Keeps the child holding until it is killed; _exit, reached only if pause returns, skips
        // the forked copy's atexit handlers and stream flushes.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    InstanceLock blocked("NORLIT.VEK", dir.path());
    EXPECT_FALSE(blocked.acquire(true));

    // SIGKILL runs no destructors in the child, so the successful acquire that follows shows the
    // lock does not rely on its holder cleaning up.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    InstanceLock after("NORLIT.VEK", dir.path());
    EXPECT_TRUE(after.acquire(true));
    close(ready[0]);
    close(ready[1]);
}
