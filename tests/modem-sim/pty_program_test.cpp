// The modem-sim program on its pseudo-terminal: started, opened twice like a serial port, ended by the end
// of its standard input. Real time, so the only limits are generous deadlines against a hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kDeadline = std::chrono::seconds(20);

// Reads from `fd` until `text` has come or the deadline passes; returns what came.
std::string readUntil(int fd, const std::string& text) {
    std::string got;
    const auto end = Clock::now() + kDeadline;
    while (got.find(text) == std::string::npos && Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

class PtyProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* buildDir = std::getenv("KESTROVIN_BUILD_DIR");
        program = fs::path(buildDir ? buildDir : ".") / "tools" / "modem-sim" / "modem-sim";
        if (!fs::exists(program)) GTEST_SKIP() << "modem-sim is not built: " << program;
        dir = fs::temp_directory_path() / ("modem-sim-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        link = dir / "ttyModem";
        transcript = dir / "transcript.txt";
    }

    void TearDown() override {
        if (child > 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Starts the program with a pipe on its standard input and output; returns its first line.
    std::string start() {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
        child = ::fork();
        if (child == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(program.c_str(), "modem-sim", "--link", link.c_str(), "--transcript", transcript.c_str(),
                    "--overhead", "0.2", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdinOfChild = in[1];
        const std::string line = readUntil(out[0], "\n");
        ::close(out[0]);
        return line;
    }

    // Opens the link as a serial port is opened, sends one command line and returns the reply to it.
    std::string ask(const std::string& command, const std::string& expected) {
        const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0) return "cannot open";
        termios mode{};
        ::tcgetattr(fd, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(fd, TCSANOW, &mode);
        const std::string line = command + "\r";
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "cannot write";
        const std::string reply = readUntil(fd, expected);
        ::close(fd);
        return reply;
    }

    int waitForExit() {
        const auto end = Clock::now() + kDeadline;
        int status = 0;
        while (Clock::now() < end) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::poll(nullptr, 0, 20);
        }
        return -2;
    }

    fs::path program, dir, link, transcript;
    pid_t child = 0;
    int stdinOfChild = -1;
};

TEST_F(PtyProgram, ServesSeveralOpensAndWritesItsTranscript) {
    const std::string ready = start();
    ASSERT_EQ(ready.rfind("READY /dev/", 0), 0u) << ready;
    EXPECT_EQ(fs::read_symlink(link).string() + "\n", ready.substr(6));

    EXPECT_NE(ask("AT", "OK").find("OK"), std::string::npos);
    EXPECT_NE(ask("ATEC7,EQ", "CRC:PASS").find("CRC:PASS"),
              std::string::npos);  // the program reopens the port

    ::close(stdinOfChild);
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    std::ifstream in(transcript);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" host AT\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" host ATEC7,EQ\n"), std::string::npos);
    EXPECT_NE(text.str().find(" port-open\n"), std::string::npos);
}

}  // namespace
