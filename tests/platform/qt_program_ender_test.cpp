// Ending the real process, and termination signals arriving as events.
#include "platform/qt_program_ender.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdio>

namespace {

TEST(QtProgramEnderDeathTest, EndProgramRunsCleanupsFlushesAndExits) {
    // The threadsafe style runs the death statement in a freshly started child process rather than
    // in a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::QtProgramEnder ender;
    EXPECT_EXIT(
        {
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);  // nothing leaves without a flush
            platform::setProgramEnder(&ender);
            platform::addEndCleanup([] { std::fputs("port closed\n", stderr); });
            platform::EndProgram();
        },
        ::testing::ExitedWithCode(0), "port closed");
}

TEST(TerminationRequests, SignalArrivesFromTheEventLoopAndHandlersComeBack) {
    // The SIGTERM disposition from before the watch, so it can be compared once the watch is
    // destroyed.
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        int requests = 0;
        platform::TerminationRequests watch([&] { ++requests; });
        std::raise(SIGTERM);
        std::raise(SIGINT);
        // raise runs the signal handler before it returns, yet the count is still 0: the callback
        // is not called from inside the handler.
        EXPECT_EQ(requests, 0) << "not from inside the signal handler";
        QElapsedTimer waited;
        waited.start();
        // Processes events for up to 10 s with 1 ms pauses until a request arrives.
        while (requests == 0 && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
            ::usleep(1000);
        }
        // At least one: the two signals may arrive as one request or as two.
        EXPECT_GE(requests, 1);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    // Destroying the watch puts the earlier SIGTERM handler back.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
