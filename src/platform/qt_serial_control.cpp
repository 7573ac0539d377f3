#include "platform/qt_serial_control.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <filesystem>

#include "platform/dialogs.h"
#include "platform/settings_store.h"

namespace platform {
namespace {

// How often an open port is checked for having vanished while nobody reads it.
constexpr int kWatchMs = 500;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

QtSerialControl::QtSerialControl() {
    watch_.setInterval(kWatchMs);
    QObject::connect(&watch_, &QTimer::timeout, &port_, [this] { checkDevice(); });
    // The error arrives from inside the port's own read handler, where closing it is not safe: look later.
    // A ResourceError is not always the end: a read handler that finds the bytes already taken reports
    // one too, so checkDevice decides.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError || e == QSerialPort::WriteError)
            QTimer::singleShot(0, &port_, [this] { checkDevice(); });
    });
}

QtSerialControl::~QtSerialControl() = default;

std::string QtSerialControl::devicePath(int port) {
    const std::string mapped = trimmed(GetSetting("KestrovinPC", "Ports", "COM" + std::to_string(port)));
    return mapped.empty() ? "/dev/ttyS" + std::to_string(port - 1) : mapped;
}

void QtSerialControl::openDevice() {
    device_ = devicePath(commPort());
    lost_ = false;
    port_.setPortName(QString::fromStdString(device_));
    if (!port_.open(QIODevice::ReadWrite)) throw SerialError(openFailure());
    port_.clearError();
    watch_.start();
}

std::string QtSerialControl::openFailure() const {
    const std::string com = "COM" + std::to_string(commPort());
    const std::string what = com + " (" + device_ + "): ";
    std::error_code ec;
    if (!std::filesystem::exists(device_, ec) || port_.error() == QSerialPort::DeviceNotFoundError)
        return what + "no such device. Is the adapter plugged in? The device a port opens is named by " +
               com + "=<device> in section [Ports] of the settings store";
    if (port_.error() != QSerialPort::PermissionError)
        return what + "cannot open: " + port_.errorString().toStdString();
    if (::access(device_.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
        return what +
               "permission denied. Add your user to the dialout group (sudo usermod -aG dialout $USER) "
               "and log in again";
    return what + "the device is busy (another program has it open)";
}

void QtSerialControl::closeDevice() {
    watch_.stop();
    if (!lost_) port_.close();
    lost_ = false;
}

void QtSerialControl::fetchArrivals() {
    // The port only reads the device when the event loop runs; a caller that paused without it
    // (a plain Sleep) must still see what has come, so read the device here.
    int waiting = 0;
    while (::ioctl(port_.handle(), FIONREAD, &waiting) == 0 && waiting > 0 && port_.waitForReadyRead(0)) {
    }
}

std::string QtSerialControl::readAvailable() {
    if (lost_) return {};
    fetchArrivals();
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty() && hungUp()) loseDevice();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void QtSerialControl::writeBytes(const std::string& bytes) {
    if (lost_) return;
    // While the port holds nothing back, the device takes the bytes directly: the port's own path wakes
    // the event loop twice a write, which a file sent a byte at a time would pay for every byte.
    size_t taken = 0;
    if (port_.bytesToWrite() == 0) {
        const ssize_t written = ::write(port_.handle(), bytes.data(), bytes.size());
        if (written > 0) taken = static_cast<size_t>(written);
    }
    if (taken == bytes.size()) return;
    port_.write(bytes.data() + taken, static_cast<qint64>(bytes.size() - taken));
    // Hands the rest to the device now without waiting; what it cannot take yet follows from the event loop.
    port_.flush();
}

int QtSerialControl::unsentBytes() {
    if (lost_) return 0;
    // What the port holds back, and what the device's driver has taken but not yet sent down the line.
    int queued = 0;
    if (::ioctl(port_.handle(), TIOCOUTQ, &queued) != 0) queued = 0;
    return static_cast<int>(port_.bytesToWrite()) + queued;
}

void QtSerialControl::applyBreak(bool on) {
    if (!lost_) port_.setBreakEnabled(on);
}

void QtSerialControl::applyHandshaking() {
    if (lost_) return;
    static constexpr QSerialPort::FlowControl kFlow[] = {
        QSerialPort::NoFlowControl, QSerialPort::SoftwareControl, QSerialPort::HardwareControl};
    if (!port_.setFlowControl(kFlow[handshaking()]))
        throw SerialError(device_ + ": cannot set handshaking: " + port_.errorString().toStdString());
}

void QtSerialControl::applySettings() {
    if (lost_) return;
    const bool ok = port_.setBaudRate(speedFromSettings(settings())) &&
                    port_.setDataBits(QSerialPort::Data8) && port_.setParity(QSerialPort::NoParity) &&
                    port_.setStopBits(QSerialPort::OneStop);
    if (!ok)
        throw SerialError(device_ + ": cannot set \"" + settings() +
                          "\": " + port_.errorString().toStdString());
}

bool QtSerialControl::hungUp() const {
    pollfd p{port_.handle(), POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return errno != EINTR;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void QtSerialControl::checkDevice() {
    if (lost_ || !port_.isOpen()) return;
    if (hungUp()) {
        loseDevice();
        return;
    }
    // A false alarm; the port listens for arrivals again at the next read.
    port_.clearError();
}

void QtSerialControl::loseDevice() {
    lost_ = true;
    watch_.stop();
    port_.close();
    // Shown from the event loop, once: the caller may be deep inside a wait that reads the port.
    const std::string text = "The serial device " + device_ + " (COM" + std::to_string(commPort()) +
                             ") has disappeared: its cable was pulled or its adapter removed." + "\r\n" +
                             "The program can no longer reach the local modem.";
    QTimer::singleShot(0, &port_, [text] { MsgBox(text, vbExclamation, kProgramTitle); });
}

std::unique_ptr<SerialControl> QtSerialFactory::create() {
    return std::make_unique<QtSerialControl>();
}

}  // namespace platform
